// The anchor of the window figures: the least an SDL2 program can do in the same place. It opens
// a window of zumbel's size, makes a renderer (SDL's choice, or the one SDL_HINT_RENDER_DRIVER
// names), presents one 640 x 480 frame through a streaming texture as zumbel does, and then
//   sdl_min wait     waits on the event queue (SDL_WaitEventTimeout) until SIGTERM or a close;
//   sdl_min frame    ends at once, for the time from exec to the first frame.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_term(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  const bool wait = argc > 1 && std::strcmp(argv[1], "wait") == 0;
  std::signal(SIGTERM, on_term);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_min: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("sdl_min", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                   960, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  if (!r) {
    std::fprintf(stderr, "sdl_min: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(r, 640, 480);
  SDL_Texture* t =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  std::vector<Uint32> px(640 * 480, 0xFF203080u);
  SDL_UpdateTexture(t, nullptr, px.data(), 640 * 4);
  SDL_RenderClear(r);
  SDL_RenderCopy(r, t, nullptr, nullptr);
  SDL_RenderPresent(r);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  std::fprintf(stderr, "sdl_min: renderer %s\n", info.name);
  while (wait && !g_stop) {
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, 1000) && ev.type == SDL_QUIT) break;
  }
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
