/*
 * Passes playback and volume calls straight to the engine's one audio object and stores nothing
 * here, so volumes and playing clips live there. Only the two toggles and the player callback add
 * logic.
 */
#include "core/audio/audio_manager.h"

namespace Ostrel {

void AudioManager::OnSingletonInit() {
  // Clips are found by asset name in the data folder like every other asset;
  // the index is built afresh for the folder in use now.
  engine::Audio::Get().RescanClips();
}

float AudioManager::BGMVolume() const { return engine::Audio::Get().musicVolume(); }
void AudioManager::set_BGMVolume(float volume) { engine::Audio::Get().set_musicVolume(volume); }
float AudioManager::SoundVolume() const { return engine::Audio::Get().soundVolume(); }
void AudioManager::set_SoundVolume(float volume) { engine::Audio::Get().set_soundVolume(volume); }

// The comparison is exact: from 0.5 the first call sets 1 and the next sets 0. The level in use
// before a toggle is not remembered.
void AudioManager::SetBGMVolume() { set_BGMVolume(BGMVolume() == 1.0f ? 0.0f : 1.0f); }
void AudioManager::SetSoundVolume() { set_SoundVolume(SoundVolume() == 1.0f ? 0.0f : 1.0f); }

void AudioManager::PlayMusic(std::string_view assetName, bool loop, Action onBegan, Action onEnd) {
  engine::Audio::Get().PlayMusic(assetName, loop, std::move(onBegan), std::move(onEnd));
}

void AudioManager::StopMusic() { engine::Audio::Get().StopMusic(); }
void AudioManager::PauseMusic() { engine::Audio::Get().PauseMusic(); }
void AudioManager::ResumeMusic() { engine::Audio::Get().ResumeMusic(); }

engine::SoundHandle AudioManager::PlaySound(std::string_view assetName, bool loop, PlayerAction onPlayer) {
  engine::SoundHandle player = engine::Audio::Get().PlaySound(assetName, loop);
  // Runs before the function returns, so the callback has the handle earlier than the caller. An
  // empty std::function would throw if called, hence the test.
  if (onPlayer) onPlayer(player);
  return player;
}

void AudioManager::StopSound(engine::SoundHandle player) { engine::Audio::Get().StopSound(player); }
void AudioManager::StopAllSound() { engine::Audio::Get().StopAllSounds(); }

}  // namespace Ostrel
