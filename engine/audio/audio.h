#pragma once
// Sound: one music track, any number of sound effects, a volume and a mute
// flag for each. Playback goes to a backend: silent (default), recording
// (tests) or the SDL_mixer one that the program installs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

using SoundId = std::uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // The music track; a new one replaces the old.
  virtual void PlayMusic(const std::string& clip, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  // Effective volume 0..1 (mute already applied).
  virtual void SetMusicVolume(float volume) = 0;
  virtual void PlaySound(SoundId id, const std::string& clip, bool loop, float volume) = 0;
  virtual void StopSound(SoundId id) = 0;
  virtual void StopAllSounds() = 0;
  virtual void SetSoundVolume(float volume) = 0;
  // Main thread, once a frame: what finished since the last call. Stopped
  // sounds need not be reported.
  virtual void Poll(std::vector<SoundId>& finishedSounds, bool& musicFinished) = 0;
};

// Plays nothing. A clip without a length ends at once, so a one-shot sound
// or a non-looping track reports its end on the next frame.
class SilentAudioBackend : public AudioBackend {
 public:
  const char* Name() const override { return "silent"; }
  void PlayMusic(const std::string&, bool loop) override { musicPending_ = !loop; }
  void StopMusic() override { musicPending_ = false; }
  void PauseMusic() override {}
  void ResumeMusic() override {}
  void SetMusicVolume(float) override {}
  void PlaySound(SoundId id, const std::string&, bool loop, float) override {
    if (!loop) ending_.push_back(id);
  }
  void StopSound(SoundId) override {}
  void StopAllSounds() override { ending_.clear(); }
  void SetSoundVolume(float) override {}
  void Poll(std::vector<SoundId>& finished, bool& musicFinished) override;

 private:
  std::vector<SoundId> ending_;
  bool musicPending_ = false;
};

// Records every call; clips end when the test says so (or at once with autoFinish).
class RecordingAudioBackend : public AudioBackend {
 public:
  struct Call {
    std::string op;    // "PlayMusic", "StopMusic", "PauseMusic", "ResumeMusic", "MusicVolume",
                       // "PlaySound", "StopSound", "StopAllSounds", "SoundVolume"
    std::string clip;  // clip name where there is one
    bool loop = false;
    float volume = 0;  // the volume passed, where there is one
    SoundId id = 0;
  };
  const char* Name() const override { return "recording"; }
  void PlayMusic(const std::string& clip, bool loop) override;
  void StopMusic() override { Add("StopMusic"); }
  void PauseMusic() override { Add("PauseMusic"); }
  void ResumeMusic() override { Add("ResumeMusic"); }
  void SetMusicVolume(float v) override { Add("MusicVolume", {}, false, v); }
  void PlaySound(SoundId id, const std::string& clip, bool loop, float volume) override;
  void StopSound(SoundId id) override { Add("StopSound", {}, false, 0, id); }
  void StopAllSounds() override { Add("StopAllSounds"); }
  void SetSoundVolume(float v) override { Add("SoundVolume", {}, false, v); }
  void Poll(std::vector<SoundId>& finished, bool& musicFinished) override;

  // Test controls: end a clip as if it had played out.
  void FinishMusic() { finishMusic_ = true; }
  void FinishSound(SoundId id) { finishSounds_.push_back(id); }
  // Count of calls of that operation (and clip, when given).
  int Count(std::string_view op, std::string_view clip = {}) const;

  std::vector<Call> calls;
  bool autoFinish = false;  // one-shots and non-looping music end on the next frame

 private:
  void Add(const char* op, std::string clip = {}, bool loop = false, float volume = 0, SoundId id = 0) {
    calls.push_back(Call{op, std::move(clip), loop, volume, id});
  }
  bool finishMusic_ = false;
  bool musicPlayingOnce_ = false;
  std::vector<SoundId> finishSounds_;
};

// A handle to one playing effect; 0 is no effect.
struct SoundHandle {
  SoundId id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SoundHandle&) const = default;
};

class Audio {
 public:
  using Action = std::function<void()>;
  static Audio& Get();

  // Takes the backend (null: silent). The music and sounds of the old
  // backend are stopped; the volumes carry over.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // Music: a new track replaces the old (whose end action is dropped).
  // onBegan runs once playback has started; onEnd when a non-looping track
  // plays out (never after Stop or a replacement).
  void PlayMusic(std::string_view clip, bool loop = true, Action onBegan = {}, Action onEnd = {});
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  bool IsMusicPlaying() const { return !music_.empty() && !musicPaused_; }
  bool IsMusicPaused() const { return musicPaused_; }
  const std::string& CurrentMusic() const { return music_; }

  // One effect; its end action runs when it plays out (not after a stop).
  SoundHandle PlaySound(std::string_view clip, bool loop = false, Action onEnd = {});
  void StopSound(SoundHandle handle);
  void StopAllSounds();
  bool IsPlaying(SoundHandle handle) const { return playing_.count(handle.id) != 0; }
  size_t PlayingSoundCount() const { return playing_.size(); }

  float musicVolume() const { return musicVolume_; }
  void set_musicVolume(float v);
  float soundVolume() const { return soundVolume_; }
  void set_soundVolume(float v);
  bool musicMuted() const { return musicMuted_; }
  void set_musicMuted(bool m);
  bool soundMuted() const { return soundMuted_; }
  void set_soundMuted(bool m);

  // Where a clip's file is: by default the first file under the data folder's
  // Audio/ tree whose name without extension is the clip (or the clip as a
  // relative path), with .ogg, .wav or .mp3. Empty when there is none.
  using ClipResolver = std::function<std::string(std::string_view clip)>;
  void SetClipResolver(ClipResolver resolver);  // null: the default
  std::string ResolveClip(std::string_view clip);
  // Forgets the index of the Audio/ tree (after the data folder changes).
  void RescanClips();

  // Once a frame (the Update phase): delivers end actions.
  void Update();

 private:
  Audio();
  void Reset();
  std::string DefaultResolve(std::string_view clip);
  void ApplyMusicVolume();
  void ApplySoundVolume();

  std::unique_ptr<AudioBackend> backend_;
  std::string music_;
  bool musicLoop_ = true;
  bool musicPaused_ = false;
  Action musicEnd_;
  float musicVolume_ = 1, soundVolume_ = 1;
  bool musicMuted_ = false, soundMuted_ = false;
  SoundId nextId_ = 1;
  std::unordered_map<SoundId, Action> playing_;  // value: end action
  ClipResolver resolver_;
  bool indexed_ = false;
  std::string indexedFolder_;
  std::unordered_map<std::string, std::string> index_;  // clip name -> path
  std::vector<SoundId> finishedScratch_;
};

}  // namespace engine
