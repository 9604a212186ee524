/*
 * Tracks which music and sound effects count as playing and passes requests on to a replaceable
 * backend. Starting a sound stores its end action under a fresh id; once a frame Update polls the
 * backend for finished ids and runs the matching actions. Stopping drops the action first, so a
 * late report from the backend finds nothing to run. Finding a clip's file is separate:
 * ResolveClip asks an installed resolver or searches an index of the Audio folder, built on first
 * use.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

namespace engine {

void SilentAudioBackend::Poll(std::vector<SoundId>& finished, bool& musicFinished) {
  // Appends and leaves earlier entries alone; Update clears the list before polling. An id whose
  // sound was stopped may still be in here and is skipped there.
  finished.insert(finished.end(), ending_.begin(), ending_.end());
  ending_.clear();
  musicFinished = musicPending_;
  musicPending_ = false;
}

void RecordingAudioBackend::PlayMusic(const std::string& clip, bool loop) {
  Add("PlayMusic", clip, loop);
  musicPlayingOnce_ = !loop;
  finishMusic_ = false;
}

void RecordingAudioBackend::PlaySound(SoundId id, const std::string& clip, bool loop, float volume) {
  Add("PlaySound", clip, loop, volume, id);
  if (autoFinish && !loop) finishSounds_.push_back(id);
}

void RecordingAudioBackend::Poll(std::vector<SoundId>& finished, bool& musicFinished) {
  finished.insert(finished.end(), finishSounds_.begin(), finishSounds_.end());
  finishSounds_.clear();
  musicFinished = finishMusic_ || (autoFinish && musicPlayingOnce_);
  finishMusic_ = false;
  if (musicFinished) musicPlayingOnce_ = false;
}

int RecordingAudioBackend::Count(std::string_view op, std::string_view clip) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const Call& c) { return c.op == op && (clip.empty() || c.clip == clip); }));
}

Audio& Audio::Get() {
  static Audio audio;
  return audio;
}

// Starts with a silent backend so that backend_ can be used without a null check.
Audio::Audio() : backend_(std::make_unique<SilentAudioBackend>()) {
  App::Get().AddHook(Phase::Update, [this] { Update(); });
  App::Get().AddResetHook([this] { Reset(); });
}

// The backend itself stays installed; it is told of the stops and the restored volumes.
void Audio::Reset() {
  StopMusic();
  StopAllSounds();
  musicVolume_ = soundVolume_ = 1;
  musicMuted_ = soundMuted_ = false;
  ApplyMusicVolume();
  ApplySoundVolume();
  resolver_ = nullptr;
  RescanClips();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_->StopMusic();
  backend_->StopAllSounds();
  music_.clear();
  musicPaused_ = false;
  musicEnd_ = nullptr;
  playing_.clear();
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  // The new backend has not been told the volumes yet; a muted channel gets 0.
  ApplyMusicVolume();
  ApplySoundVolume();
  log::Infof("Audio: {} backend", backend_->Name());
}

void Audio::PlayMusic(std::string_view clip, bool loop, Action onBegan, Action onEnd) {
  music_ = std::string(clip);
  musicLoop_ = loop;
  musicPaused_ = false;
  // Overwrites the old track's end action, which therefore does not run. onBegan comes last, so it
  // sees the new track as playing.
  musicEnd_ = std::move(onEnd);
  backend_->PlayMusic(music_, loop);
  if (onBegan) onBegan();
}

void Audio::StopMusic() {
  musicEnd_ = nullptr;
  music_.clear();
  musicPaused_ = false;
  backend_->StopMusic();
}

void Audio::PauseMusic() {
  if (music_.empty() || musicPaused_) return;
  musicPaused_ = true;
  backend_->PauseMusic();
}

void Audio::ResumeMusic() {
  if (!musicPaused_) return;
  musicPaused_ = false;
  backend_->ResumeMusic();
}

SoundHandle Audio::PlaySound(std::string_view clip, bool loop, Action onEnd) {
  SoundId id = nextId_++;
  // 0 means no effect in a handle, so after 4294967295 the counter wraps to 1.
  if (nextId_ == 0) nextId_ = 1;
  // Stored even when the action is empty: the entry itself marks the sound as playing.
  playing_[id] = std::move(onEnd);
  backend_->PlaySound(id, std::string(clip), loop, 1.0f);
  return {id};
}

void Audio::StopSound(SoundHandle handle) {
  // A handle that has ended, was stopped or is 0 matches no entry, so the backend is not called.
  if (playing_.erase(handle.id)) backend_->StopSound(handle.id);
}

void Audio::StopAllSounds() {
  playing_.clear();
  backend_->StopAllSounds();
}

void Audio::set_musicVolume(float v) {
  musicVolume_ = std::clamp(v, 0.0f, 1.0f);
  ApplyMusicVolume();
}
void Audio::set_soundVolume(float v) {
  soundVolume_ = std::clamp(v, 0.0f, 1.0f);
  ApplySoundVolume();
}
void Audio::set_musicMuted(bool m) {
  musicMuted_ = m;
  ApplyMusicVolume();
}
void Audio::set_soundMuted(bool m) {
  soundMuted_ = m;
  ApplySoundVolume();
}
// Muting leaves the stored volume alone: at 0.4, muting sends 0 and unmuting sends 0.4 again.
void Audio::ApplyMusicVolume() { backend_->SetMusicVolume(musicMuted_ ? 0 : musicVolume_); }
void Audio::ApplySoundVolume() { backend_->SetSoundVolume(soundMuted_ ? 0 : soundVolume_); }

void Audio::Update() {
  finishedScratch_.clear();
  bool musicDone = false;
  backend_->Poll(finishedScratch_, musicDone);
  for (SoundId id : finishedScratch_) {
    auto it = playing_.find(id);
    if (it == playing_.end()) continue;  // stopped meanwhile
    // Moved out and erased before the call, so the action already sees the sound as ended and may
    // start or stop others.
    Action end = std::move(it->second);
    playing_.erase(it);
    if (end) end();
  }
  if (musicDone && !music_.empty() && !musicLoop_) {
    // Taken out and cleared before the call, so a track started by the action is not wiped
    // afterwards.
    Action end = std::move(musicEnd_);
    musicEnd_ = nullptr;
    music_.clear();
    if (end) end();
  }
}

void Audio::SetClipResolver(ClipResolver resolver) { resolver_ = std::move(resolver); }

void Audio::RescanClips() {
  indexed_ = false;
  index_.clear();
}

std::string Audio::ResolveClip(std::string_view clip) {
  if (clip.empty()) return {};
  return resolver_ ? resolver_(clip) : DefaultResolve(clip);
}

std::string Audio::DefaultResolve(std::string_view clip) {
  namespace fs = std::filesystem;
  static constexpr const char* kExts[] = {".ogg", ".wav", ".mp3"};
  const std::string root = device::DataPath("Audio");
  // Rebuilt when the data folder has moved, even without RescanClips.
  if (!indexed_ || indexedFolder_ != root) {
    index_.clear();
    indexed_ = true;
    indexedFolder_ = root;
    std::error_code ec;
    if (fs::is_directory(root, ec)) {
      // Sorted walk so that two files of one name resolve the same way every run.
      std::vector<fs::path> files;
      for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
      std::sort(files.begin(), files.end());
      for (const auto& p : files) {
        std::string ext = p.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (std::find(std::begin(kExts), std::end(kExts), ext) == std::end(kExts)) continue;
        index_.emplace(p.stem().string(), p.string());
      }
    }
  }
  // A relative path names the file directly ("Music/YX_bgm1").
  if (clip.find('/') != std::string_view::npos && clip.find("..") == std::string_view::npos) {
    // "Music/a" tries Music/a.ogg, .wav and .mp3 under the root in that order, then looks up "a"
    // in the index.
    std::error_code ec;
    for (const char* ext : kExts) {
      std::string p = root + "/" + std::string(clip) + ext;
      if (fs::is_regular_file(p, ec)) return p;
    }
    clip = clip.substr(clip.rfind('/') + 1);
  }
  auto it = index_.find(std::string(clip));
  return it == index_.end() ? std::string() : it->second;
}

}  // namespace engine
