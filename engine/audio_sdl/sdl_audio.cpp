/*
 * Plays music and sound effects through SDL_mixer and reports which of them have ended. The
 * mixer's callbacks only note a channel number or a flag under a mutex; Poll turns the channel
 * numbers into sound ids through the channel-to-id map. One-shot clips that cannot play get a
 * silent end, so a caller waiting for them still hears back. One music track and up to 32 effects
 * play at once, and effect chunks stay cached until the backend is destroyed. Open must succeed
 * before the backend is used; otherwise a silent backend takes its place.
 */
#include "engine/audio_sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// SDL_mixer reports ends from its audio thread; they wait here for Poll.
std::mutex gEndMutex;
std::vector<int> gEndedChannels;
bool gMusicEnded = false;

// Runs inside SDL_mixer, which must not be called from here, so it just queues the channel for
// DrainEnds. Halting a channel also calls this, so gEndMutex must not be held around
// Mix_HaltChannel.
void OnChannelFinished(int channel) {
  std::lock_guard lock(gEndMutex);
  gEndedChannels.push_back(channel);
}
void OnMusicFinished() {
  std::lock_guard lock(gEndMutex);
  gMusicEnded = true;
}

// MIX_MAX_VOLUME is 128, and adding 0.5 rounds to nearest: 0.3 gives 38.4 + 0.5, cut to 38.
int ToMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

class SdlAudioBackend final : public AudioBackend {
 public:
  ~SdlAudioBackend() override {
    // When Open fails it has already undone its own steps, and opened_ stays false.
    if (!opened_) return;
    // The hooks come off first so that the halts below report nothing; music and chunks are then
    // freed while the mixer is still open.
    Mix_HookMusicFinished(nullptr);
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log::Infof("Audio: no audio subsystem ({}); playing silently", SDL_GetError());
      return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      log::Infof("Audio: no audio device ({}); playing silently", Mix_GetError());
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(32);
    Mix_ChannelFinished(OnChannelFinished);
    Mix_HookMusicFinished(OnMusicFinished);
    opened_ = true;
    return true;
  }

  const char* Name() const override { return "SDL_mixer"; }

  void PlayMusic(const std::string& clip, bool loop) override {
    HaltMusic();
    std::string path = Audio::Get().ResolveClip(clip);
    if (!path.empty()) music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
      Missing(clip, path);
      musicSilentEnd_ = !loop;  // a silent clip has no length
      return;
    }
    // Music counts plays, so 1 is once; Mix_PlayChannel counts extra repeats, so there 0 is once.
    // -1 loops in both.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
      log::Warningf("Audio: cannot play music {}: {}", clip, Mix_GetError());
      musicSilentEnd_ = !loop;
    }
  }
  void StopMusic() override { HaltMusic(); }
  void PauseMusic() override { Mix_PauseMusic(); }
  void ResumeMusic() override { Mix_ResumeMusic(); }
  void SetMusicVolume(float v) override { Mix_VolumeMusic(ToMixVolume(v)); }

  void PlaySound(SoundId id, const std::string& clip, bool loop, float volume) override {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) {
      if (!loop) silentEnds_.push_back(id);
      return;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
      // Every channel busy: the effect is dropped, as the mixer would.
      if (!loop) silentEnds_.push_back(id);
      return;
    }
    // The end of the channel's previous sound was reported before the mixer
    // handed the channel out again; settle it under the old owner first.
    DrainEnds();
    channelOwner_[channel] = id;
    idChannel_[id] = channel;
    // The sound's own volume is kept apart from the master so SetSoundVolume can recompute the
    // product: 0.5 under a master of 0.5 is 0.25, or 32 of 128.
    volumes_[id] = volume;
    Mix_Volume(channel, ToMixVolume(volume * soundVolume_));
  }

  void StopSound(SoundId id) override {
    auto it = idChannel_.find(id);
    if (it == idChannel_.end()) return;
    int channel = it->second;
    // Ownership goes before the halt, so the end that the halt queues finds no owner and DrainEnds
    // drops it: a stopped sound is not reported as finished.
    Forget(id);
    Mix_HaltChannel(channel);
  }

  void StopAllSounds() override {
    channelOwner_.clear();
    idChannel_.clear();
    volumes_.clear();
    silentEnds_.clear();
    Mix_HaltChannel(-1);
    // The halt above has just queued ends of its own, so the queue is cleared after it. Locking
    // any earlier would deadlock, as the callback takes the same mutex.
    std::lock_guard lock(gEndMutex);
    gEndedChannels.clear();
  }

  void SetSoundVolume(float v) override {
    soundVolume_ = v;
    for (auto& [id, channel] : idChannel_) Mix_Volume(channel, ToMixVolume(volumes_[id] * soundVolume_));
  }

  // Appends to finished but overwrites musicFinished.
  void Poll(std::vector<SoundId>& finished, bool& musicFinished) override {
    DrainEnds();
    finished.insert(finished.end(), silentEnds_.begin(), silentEnds_.end());
    finished.insert(finished.end(), ended_.begin(), ended_.end());
    silentEnds_.clear();
    ended_.clear();
    {
      std::lock_guard lock(gEndMutex);
      musicFinished = gMusicEnded || musicSilentEnd_;
      gMusicEnded = false;
    }
    musicSilentEnd_ = false;
  }

 private:
  void HaltMusic() {
    Mix_HaltMusic();  // runs the finished hook at once; that end is not news
    {
      std::lock_guard lock(gEndMutex);
      gMusicEnded = false;
    }
    musicSilentEnd_ = false;
    if (music_) {
      Mix_FreeMusic(music_);
      music_ = nullptr;
    }
  }

  void DrainEnds() {
    std::vector<int> channels;
    {
      std::lock_guard lock(gEndMutex);
      channels.swap(gEndedChannels);
    }
    for (int ch : channels) {
      auto it = channelOwner_.find(ch);
      if (it == channelOwner_.end()) continue;
      SoundId id = it->second;
      Forget(id);
      ended_.push_back(id);
    }
  }

  // Clears the three maps together, keeping channelOwner_ and idChannel_ the inverse of each
  // other. The iterator is erased last because it still supplies the channel.
  void Forget(SoundId id) {
    auto it = idChannel_.find(id);
    if (it == idChannel_.end()) return;
    channelOwner_.erase(it->second);
    volumes_.erase(id);
    idChannel_.erase(it);
  }

  Mix_Chunk* Chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    std::string path = Audio::Get().ResolveClip(clip);
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!chunk) Missing(clip, path);
    chunks_.emplace(clip, chunk);  // a miss is remembered too: one message per clip
    return chunk;
  }

  void Missing(const std::string& clip, const std::string& path) {
    // Music is not cached in chunks_, so this set is what keeps a replayed missing track from
    // logging again.
    if (!reported_.insert(clip).second) return;
    if (path.empty()) log::Warningf("Audio: no file for clip {}; it plays silently", clip);
    else log::Warningf("Audio: cannot load {} for clip {} ({}); it plays silently", path, clip, Mix_GetError());
  }

  bool opened_ = false;
  Mix_Music* music_ = nullptr;
  bool musicSilentEnd_ = false;
  float soundVolume_ = 1;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_set<std::string> reported_;
  std::unordered_map<int, SoundId> channelOwner_;
  std::unordered_map<SoundId, int> idChannel_;
  std::unordered_map<SoundId, float> volumes_;
  // silentEnds_ holds one-shots that never got a channel; ended_ holds sounds settled by
  // DrainEnds, perhaps during a PlaySound. Both wait for Poll.
  std::vector<SoundId> silentEnds_, ended_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend() {
  auto backend = std::make_unique<SdlAudioBackend>();
  if (backend->Open()) return backend;
  return std::make_unique<SilentAudioBackend>();
}

void InstallSdlAudio() { Audio::Get().SetBackend(CreateSdlAudioBackend()); }

}  // namespace engine
