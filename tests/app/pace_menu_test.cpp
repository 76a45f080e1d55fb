// SPDX-License-Identifier: MIT
// The pace of a run is chosen in the map view's context menu, the current one
// checked, and remembered between sessions.

#include <gtest/gtest.h>

#include <QSettings>

#include "app/pace_menu.h"
#include "form_fixture.h"

namespace quillmere::app::test {
namespace {

// Drives the pace menu through the form: a context menu request on the map opens it, its checked
// action mirrors the form's pace, and triggering an action changes that pace. What outlives a
// window is the setting "window/pace", which the last tests reach through a second window and by
// writing it directly.
void AskForMenu(TForm1& form) { RequestContextMenu(*form.MapBox, QPoint(30, 40)); }

TEST(PaceMenu, OpensOnTheMapWithTheCurrentPaceChecked) {
  for (const PaceName& name : kPaceNames) {
    auto form = MakeForm(name.pace);
    ShowAndWait(*form);
    AskForMenu(*form);
    PaceMenu& menu = form->PaceChoice();
    ASSERT_TRUE(menu.isVisible()) << name.key;
    for (const PaceName& other : kPaceNames) {
      EXPECT_EQ(menu.ActionOf(other.pace).isChecked(), other.pace == name.pace) << name.key << " " << other.key;
    }
    menu.close();
  }
}

TEST(PaceMenu, AChoiceSetsThePaceAndIsRememberedByTheNextWindow) {
  for (const PaceName& name : kPaceNames) {
    {
      // The inner scope destroys this window before the next one is built, so the two share
      // nothing but the stored setting.
      auto form = MakeForm(RunPace::Instant);
      ShowAndWait(*form);
      AskForMenu(*form);
      form->PaceChoice().ActionOf(name.pace).trigger();
      EXPECT_EQ(form->Pace(), name.pace) << name.key;
      form->PaceChoice().close();
    }
    // This window is given a clock and no pace, so what it reports has to come from the settings.
    const TForm1 next(std::make_unique<FixedClock>(kSeed));
    EXPECT_EQ(next.Pace(), name.pace) << name.key;
  }
}

TEST(PaceMenu, OnlyTheMapOffersIt) {
  auto form = MakeForm();
  ShowAndWait(*form);
  RequestContextMenu(*form->ProcessBox, QPoint(5, 5));
  EXPECT_FALSE(form->PaceChoice().isVisible());
}

TEST(RememberedPace, IsTheDefaultUnlessAKnownPaceWasStored) {
  // A null entry leaves the key unset. Matching is case-sensitive: "quick" is known, while "Quick"
  // falls back to Classic.
  const struct {
    const char* stored;
    RunPace pace;
  } cases[] = {
      {nullptr, RunPace::Classic},   {"classic", RunPace::Classic}, {"quick", RunPace::Quick},
      {"instant", RunPace::Instant}, {"Quick", RunPace::Classic},   {"", RunPace::Classic},
      {"fastest", RunPace::Classic},
  };
  for (const auto& c : cases) {
    QSettings settings;
    // Clears what the previous row stored, or the row without a value would read a leftover.
    settings.remove("window/pace");
    if (c.stored != nullptr) settings.setValue("window/pace", QString::fromLatin1(c.stored));
    settings.sync();
    EXPECT_EQ(RememberedPace(), c.pace) << (c.stored != nullptr ? c.stored : "(none)");
  }
}

}  // namespace
}  // namespace quillmere::app::test
