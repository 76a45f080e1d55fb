#include "app/window_settings.h"

#include <cstddef>

namespace quillmere::app {
namespace {

std::size_t Selected(const RadioGroup& group) { return static_cast<std::size_t>(group.ItemIndex()); }

}  // namespace

// A group always has one item selected; at() guards the tables all the same.
std::int32_t RadioGroupSettings::MaxRounds() const { return kRoundsValues.at(Selected(groups_.rounds)); }
double RadioGroupSettings::PMutation() const { return kPMutationValues.at(Selected(groups_.pMutation)); }
int RadioGroupSettings::DimSizeItem() const { return groups_.dimSize.ItemIndex(); }
int RadioGroupSettings::InitialDistItem() const { return groups_.initialDist.ItemIndex(); }
int RadioGroupSettings::DistanceParItem() const { return groups_.distancePar.ItemIndex(); }

}  // namespace quillmere::app
