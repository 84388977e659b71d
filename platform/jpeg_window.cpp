#include "platform/jpeg_window.h"

#include <SDL.h>

#include <string>

#include "platform/sal.h"

namespace {

struct PictureWindow {
  int handle = 0;
  std::string title;
  SDL_Window* window = nullptr;
  bool videoStarted = false;
};

// Only one picture plays at a time; a second open replaces the first.
PictureWindow gPicture;
int gNextHandle = 1;

bool ShowOnScreen(PictureWindow& picture, const JpegImage& image) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  picture.videoStarted = true;
  picture.window = SDL_CreateWindow(picture.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, image.width, image.height,
                                    SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!picture.window) return false;
  SDL_Renderer* renderer = SDL_CreateRenderer(picture.window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(picture.window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return false;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24,
                                           SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (texture) {
    SDL_UpdateTexture(texture, nullptr, image.rgb.data(), image.width * 3);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderSetLogicalSize(renderer, image.width, image.height);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
  }
  SDL_DestroyRenderer(renderer);
  SDL_RaiseWindow(picture.window);
  return true;
}

void ReleasePicture() {
  if (gPicture.window) SDL_DestroyWindow(gPicture.window);
  if (gPicture.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  gPicture = PictureWindow();
}

}  // namespace

int PictureWindowOpen(const char* title, const JpegImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() < size_t(image.width) * size_t(image.height) * 3)
    return 0;
  ReleasePicture();
  gPicture.title = title ? title : "";
  if (!SalIsHeadless() && !ShowOnScreen(gPicture, image)) {
    ReleasePicture();
    return 0;
  }
  gPicture.handle = gNextHandle++;
  return gPicture.handle;
}

void PictureWindowClose(int window) {
  if (window != 0 && window == gPicture.handle) ReleasePicture();
}

const char* PictureWindowTitle(int window) {
  return window != 0 && window == gPicture.handle ? gPicture.title.c_str() : nullptr;
}

int PictureWindowCount() { return gPicture.handle != 0 ? 1 : 0; }
