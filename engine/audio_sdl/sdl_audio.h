#pragma once
// The SDL_mixer playback backend.
#include <memory>

#include "engine/audio/audio.h"

namespace engine {

// Opens the audio device and returns the SDL_mixer backend; when no device
// can be opened, logs why and returns the silent backend instead.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend();

// Installs CreateSdlAudioBackend() into Audio::Get().
void InstallSdlAudio();

}  // namespace engine
