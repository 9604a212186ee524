#pragma once
// The game's only entry to sound: one music track, any number of effects,
// one volume each for music and effects. Clips are named by asset name
// ("YX_button", "YX_bgm1", ...); a clip with no file plays silently.
#include <functional>
#include <string_view>

#include "core/singleton.h"
#include "engine/audio/audio.h"

namespace Ostrel {

class AudioManager : public Singleton<AudioManager> {
 public:
  using Action = std::function<void()>;
  // Handed the player of a new effect.
  using PlayerAction = std::function<void(engine::SoundHandle)>;

  float BGMVolume() const;
  void set_BGMVolume(float volume);
  float SoundVolume() const;
  void set_SoundVolume(float volume);
  // Toggles: a volume of exactly 1 becomes 0, any other becomes 1.
  void SetBGMVolume();
  void SetSoundVolume();

  // Replaces the music playing before.
  void PlayMusic(std::string_view assetName, bool loop = true, Action onBegan = {}, Action onEnd = {});
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();

  // Returns the effect's player, so that a looping effect can be stopped.
  engine::SoundHandle PlaySound(std::string_view assetName, bool loop = false, PlayerAction onPlayer = {});
  void StopSound(engine::SoundHandle player);
  void StopAllSound();

 protected:
  void OnSingletonInit() override;
};

}  // namespace Ostrel
