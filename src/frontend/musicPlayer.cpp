#include "frontend/musicPlayer.h"

#include "platform/Audio.h"

namespace outposts {

void musicPlayer::awake() { game().shared<MusicSoundFlag>().globalSoundPlayFlag = true; }

void musicPlayer::update() {
  if (AudioSource* source = object().get<AudioSource>()) source->setEnabled(true);
}

void musicPlayerAlwaysAlive::start() {
  Shared& shared = game().shared<Shared>();
  if (shared.initFirstInstance) return;
  shared.initFirstInstance = true;
  Object& player = game().instantiate(musicPlayerObject, object().position(), object().rotation());
  player.setName(kPlayerName);
  game().keepAcrossScenes(player);
}

void bgAudioManager::start() {
  if (bgMusicArray.empty()) return;
  const int count = static_cast<int>(bgMusicArray.size());
  // A one-clip list needs no draw, and must take none: a battle's music must not move the
  // battle's random numbers, or the music would change how the battle goes.
  const int index = count == 1 ? 0 : game().random().range(0, count);
  currentMusic = bgMusicArray[static_cast<size_t>(index)];
  playSfx();
}

void bgAudioManager::playSfx() {
  AudioSource* source = object().get<AudioSource>();
  if (!source) return;
  source->clip = currentMusic;
  source->setLoop(true);
  if (!source->isPlaying()) source->play();
}

Prefab makeMusicPlayerTemplate() {
  return {"musicPlayer", [](Object& root) {
            AudioSource& source = root.add<AudioSource>();
            source.clip = "music/menu";
            source.setLoop(true);
            source.playOnAwake = true;
            root.add<musicPlayer>();
          }};
}

}  // namespace outposts
