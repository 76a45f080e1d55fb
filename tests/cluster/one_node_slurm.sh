# SPDX-License-Identifier: MIT
# A one-node Slurm cluster in a private folder, for tests: munge for
# authentication, slurmctld and slurmd as root, everything on loopback, with
# process tracking and task plugins that need neither systemd nor cgroups.
# Source this file, then: slurm_start DIR (exports SLURM_CONF) ... slurm_stop DIR.

# A free TCP port on loopback.
slurm_free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# Waits up to $2 seconds for command $1 (a string run by bash) to succeed.
slurm_wait_for() {
  local deadline=$((SECONDS + $2))
  until bash -c "$1" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.5
  done
}

slurm_start() {
  local dir=$1 host cpus
  host=$(hostname -s)
  cpus=$(nproc)
  mkdir -p "$dir/munge" "$dir/state" "$dir/spool"
  chmod 700 "$dir/munge"
  head -c 1024 /dev/urandom >"$dir/munge/munge.key"
  chmod 400 "$dir/munge/munge.key"
  munged -f --key-file="$dir/munge/munge.key" --socket="$dir/munge/munge.sock" \
    --pid-file="$dir/munge/munged.pid" --seed-file="$dir/munge/seed" --log-file="$dir/munge/munged.log" || return 1
  slurm_wait_for "echo hi | munge -S '$dir/munge/munge.sock' | unmunge -S '$dir/munge/munge.sock'" 10 || {
    echo "munge did not answer" >&2; return 1; }
  cat >"$dir/slurm.conf" <<CONF
ClusterName=quillmeretest
SlurmctldHost=$host(127.0.0.1)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.sock
CredType=cred/munge
SlurmctldPort=$(slurm_free_port)
SlurmdPort=$(slurm_free_port)
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=debug Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF="$dir/slurm.conf"
  slurmctld -f "$SLURM_CONF" || return 1
  slurmd -f "$SLURM_CONF" || return 1
  slurm_wait_for "sinfo -h -o %t | grep -qx idle" 60 || {
    echo "the Slurm node did not become idle; its logs:" >&2
    tail -n 20 "$dir/slurmctld.log" "$dir/slurmd.log" >&2
    return 1
  }
}

# Stops the daemons by the process ids they recorded (never by name: other
# clusters may run on the same machine).
slurm_stop() {
  local dir=$1 pidfile pid
  for pidfile in "$dir/slurmd.pid" "$dir/slurmctld.pid" "$dir/munge/munged.pid"; do
    [ -s "$pidfile" ] || continue
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
}

# Waits until job $1 (and all its array tasks) has left the queue, up to $2 s.
slurm_wait_job() {
  slurm_wait_for "[ -z \"\$(squeue -h -j $1 2>/dev/null)\" ]" "$2"
}
