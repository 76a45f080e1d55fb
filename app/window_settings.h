#pragma once
// The five run settings read from the window's radio groups at the moment the
// engine asks, so a choice changed between runs takes effect where it should.

#include "app/radio_group.h"
#include "model/settings.h"

namespace quillmere::app {

struct SettingGroups {
  const RadioGroup& rounds;
  const RadioGroup& pMutation;
  const RadioGroup& dimSize;
  const RadioGroup& initialDist;
  const RadioGroup& distancePar;
};

class RadioGroupSettings final : public SettingsSource {
 public:
  explicit RadioGroupSettings(SettingGroups groups) : groups_(groups) {}

  std::int32_t MaxRounds() const override;
  double PMutation() const override;
  int DimSizeItem() const override;
  int InitialDistItem() const override;
  int DistanceParItem() const override;

 private:
  SettingGroups groups_;
};

}  // namespace quillmere::app
