/*
 * Shows at most one picture at a time, held in a global that every call shares. Opening checks the
 * image size, releases any earlier picture and, unless headless, starts SDL video and makes a
 * full-screen window, a renderer and a static RGB24 texture filled once from the image. Handles
 * count up from 1 and are handed out even when headless. Refresh and close act only on the current
 * handle, so an earlier picture's handle is ignored.
 */
#include "platform/jpeg_window.h"

#include <SDL.h>

#include <string>

#include "platform/sal.h"

namespace {

struct PictureWindow {
  int handle = 0;
  std::string title;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // Set once SDL_InitSubSystem succeeds, so release quits the video subsystem only after an init
  // that worked.
  bool videoStarted = false;
};

// Only one picture plays at a time; a second open replaces the first.
PictureWindow gPicture;
int gNextHandle = 1;

void Draw(PictureWindow& picture) {
  if (!picture.renderer || !picture.texture) return;
  SDL_SetRenderDrawColor(picture.renderer, 0, 0, 0, 255);
  SDL_RenderClear(picture.renderer);
  SDL_RenderCopy(picture.renderer, picture.texture, nullptr, nullptr);
  SDL_RenderPresent(picture.renderer);
}

bool ShowOnScreen(PictureWindow& picture, const JpegImage& image) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  picture.videoStarted = true;
  picture.window = SDL_CreateWindow(picture.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, image.width, image.height,
                                    SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!picture.window) return false;
  picture.renderer = SDL_CreateRenderer(picture.window, -1, 0);
  // Falls back to a software renderer when one with default flags cannot be made.
  if (!picture.renderer) picture.renderer = SDL_CreateRenderer(picture.window, -1, SDL_RENDERER_SOFTWARE);
  if (!picture.renderer) return false;
  // Letterboxed: the picture keeps its proportions on any screen.
  SDL_RenderSetLogicalSize(picture.renderer, image.width, image.height);
  picture.texture = SDL_CreateTexture(picture.renderer, SDL_PIXELFORMAT_RGB24,
                                      SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!picture.texture) return false;
  // Rows are width * 3 bytes with no padding, matching JpegImage.
  SDL_UpdateTexture(picture.texture, nullptr, image.rgb.data(), image.width * 3);
  Draw(picture);
  SDL_RaiseWindow(picture.window);
  return true;
}

void ReleasePicture() {
  if (gPicture.texture) SDL_DestroyTexture(gPicture.texture);
  if (gPicture.renderer) SDL_DestroyRenderer(gPicture.renderer);
  if (gPicture.window) SDL_DestroyWindow(gPicture.window);
  if (gPicture.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Resetting sets the handle back to 0, so ShownPictureTitle reports none and older handles stop
  // matching.
  gPicture = PictureWindow();
}

}  // namespace

int PictureWindowOpen(const char* title, const JpegImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() < size_t(image.width) * size_t(image.height) * 3)
    return 0;
  // The earlier picture goes first, even when this one then fails.
  ReleasePicture();
  gPicture.title = title ? title : "";
  if (!SalIsHeadless() && !ShowOnScreen(gPicture, image)) {
    // A failure part way leaves some SDL objects made; release frees whichever exist.
    ReleasePicture();
    return 0;
  }
  // Handle 0 means failure; for example, the first open returns 1 and the second returns 2, after
  // which handle 1 no longer matches.
  gPicture.handle = gNextHandle++;
  return gPicture.handle;
}

void PictureWindowRefresh(int window) {
  if (window != 0 && window == gPicture.handle) Draw(gPicture);
}

void PictureWindowClose(int window) {
  if (window != 0 && window == gPicture.handle) ReleasePicture();
}

const char* ShownPictureTitle() { return gPicture.handle != 0 ? gPicture.title.c_str() : nullptr; }
