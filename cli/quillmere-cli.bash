# SPDX-License-Identifier: MIT
# Bash completion of quillmere-cli: its commands, their options, and the
# values of options that list them (enumerations such as --progress, and the
# window's items of the settings). Everything is read from the --help of the
# runner being completed, the text its own option declarations print, so it
# completes exactly what that runner accepts and never goes stale.

# The help's options, one a line: "NAME VALUE", VALUE being "-" for a flag,
# "{a,b,c}" for listed values, or the value's name (FILE, DIR, INT=50, ...)
# followed by " |items" when the description names the window's items.
_quillmere_cli_options() {
  local line first second items
  while IFS= read -r line; do
    [[ $line =~ ^\ \ (-[^ ]+)(\ ([^ ]+))? ]] || continue
    first=${BASH_REMATCH[1]}
    second=${BASH_REMATCH[3]:--}
    # "Needs: --x" follows the value's name, or stands in place of a flag's.
    [[ $second == Needs: ]] && second=-
    [[ $second =~ :(\{.*\})$ ]] && second=${BASH_REMATCH[1]}
    items=""
    [[ $line =~ \(window:\ ([^\;\)]*) ]] && items=" |${BASH_REMATCH[1]}"
    local name
    for name in ${first//,/ }; do
      printf '%s %s%s\n' "$name" "$second" "$items"
    done
  done
}

# The help's subcommands, or its positional arguments' value names.
_quillmere_cli_section() {
  local section=$1 line inside=""
  while IFS= read -r line; do
    if [[ $line =~ ^[A-Za-z]+:$ ]]; then
      [[ $line == "$section:" ]] && inside=yes || inside=""
    elif [[ -n $inside && $line =~ ^\ \ ([^ -][^ ]*)(\ ([^ ]+))? ]]; then
      printf '%s %s\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[3]}"
    fi
  done
}

# Completes a value of the kind NAME (FILE, DIR, {a,b}, ...), or the items.
_quillmere_cli_value() {
  local kind=$1 items=$2 cur=$3
  if [[ $kind == \{*\} ]]; then
    kind=${kind#\{}
    kind=${kind%\}}
    mapfile -t COMPREPLY < <(compgen -W "${kind//,/ }" -- "$cur")
  elif [[ -n $items ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${items//[|,]/ }" -- "$cur")
  elif [[ $kind == DIR* ]]; then
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
  elif [[ $kind == *FILE* ]]; then
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}

_quillmere_cli() {
  local program=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--option=value" arrives as three words.
  if [[ $cur == = ]]; then
    cur=""
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  [[ $program == "~"/* ]] && program=$HOME/${program#"~/"}
  COMPREPLY=()

  local command="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -* || ${COMP_WORDS[i]} == = ]] && continue
    command=${COMP_WORDS[i]}
    break
  done

  local help
  help=$("$program" ${command:+"$command"} --help 2>/dev/null) || return 0
  local options
  options=$(_quillmere_cli_options <<<"$help")

  local name kind items
  while read -r name kind items; do
    if [[ $name == "$prev" && $kind != - ]]; then
      _quillmere_cli_value "$kind" "${items#|}" "$cur"
      return 0
    fi
  done <<<"$options"

  if [[ -z $command && $cur != -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_quillmere_cli_section Subcommands <<<"$help" | cut -d' ' -f1)" -- "$cur")
  elif [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(cut -d' ' -f1 <<<"$options")" -- "$cur")
  else
    _quillmere_cli_value "$(_quillmere_cli_section Positionals <<<"$help" | head -1 | cut -d' ' -f2)" "" "$cur"
  fi
  return 0
}

complete -o filenames -F _quillmere_cli quillmere-cli
