// InterfacePictures: the pictures of buttons, panels, HUD icons, covers and pointers, each
// painted to the size given (RGBA, rows from v = 0 up). White or grey, to be tinted by the
// material, unless marked "in colour". Pictures.h names them.
#pragma once

#include <cstdint>
#include <vector>

namespace outposts {

// "ui/button" (lit from above) and "ui/panel" (flat, half see-through): rounded boxes with a
// border, width x height.
std::vector<uint8_t> roundedBox(int width, int height, bool button);
std::vector<uint8_t> pauseButton(int size);           // "ui/pause": two bars on a round button (in colour)
std::vector<uint8_t> soundButton(int size, bool on);  // "ui/sound_on", "ui/sound_off" (in colour)
std::vector<uint8_t> pauseVeil(int size);             // "ui/pause_overlay": a veil, nearly even
std::vector<uint8_t> rightArrow(int size);            // "ui/arrow": pointing to +u, outlined
std::vector<uint8_t> padlock(int size);               // "ui/lock": on a dark plate (in colour)
std::vector<uint8_t> loadingRing(int size);           // "ui/spinner": brightening clockwise to its head
std::vector<uint8_t> pointerArrow(int size);          // "ui/pointer": its tip at the top-left (in colour)
std::vector<uint8_t> sliderKnob(int size);            // "ui/knob": a slider's round knob with a dark rim
std::vector<uint8_t> pointerCrosshair(int size);      // "ui/crosshair": ring, ticks, dot (in colour)

}  // namespace outposts
