// The yardstick of bench/desktop_ratio: the least a desktop program with an SDL2 window and an OpenGL 3.3
// core context can cost. It opens a 540 × 960 window as the game does, clears it to one colour and shows
// it at the game's frame cap (30 frames a second, the same sleep), and nothing else. It prints the wall
// clock at the moment the window is mapped, so the script can take launch → window mapped, and ends by
// itself after --seconds.
//
// With --draw it also draws one textured triangle with one shader program each frame: the least any
// program that draws costs. On Mesa's software GL the first draw loads and runs its shader compiler,
// which a window that only clears never does.
//
//   bare_window [--seconds S] [--fps N] [--draw]
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
long long UnixNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
GLuint Compile(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// One program, one vertex buffer and one 4 × 4 texture, left bound for the frame loop's draw.
GLuint MakeTriangle() {
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER,
                                  "#version 330 core\n"
                                  "layout(location = 0) in vec2 p; out vec2 uv;\n"
                                  "void main() { uv = p; gl_Position = vec4(p * 0.5, 0.0, 1.0); }\n"));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER,
                                  "#version 330 core\n"
                                  "in vec2 uv; out vec4 colour; uniform sampler2D picture;\n"
                                  "void main() { colour = texture(picture, uv); }\n"));
  glLinkProgram(program);
  glUseProgram(program);
  GLuint vao = 0, vbo = 0, texture = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const float corners[] = {-1, -1, 1, -1, 0, 1};
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  unsigned pixels[16];
  for (unsigned& p : pixels) p = 0xff4080c0u;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  return program;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  int fps = 30;
  bool draw = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--draw") == 0) draw = true;
    if (i + 1 >= argc) continue;
    if (std::strcmp(argv[i], "--seconds") == 0)
      seconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--fps") == 0)
      fps = std::atoi(argv[++i]);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_Window* win = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!win) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  // SDL's X11 back end waits for the map notification before SDL_CreateWindow returns.
  std::printf("mapped_unix_ns %lld\n", UnixNanos());
  std::fflush(stdout);
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  const GLuint program = draw ? MakeTriangle() : 0;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto frame = std::chrono::duration<double>(1.0 / fps);
  auto next = start;
  long frames = 0;
  bool quit = false;
  while (!quit && std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(win, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.55f, 0.75f, 0.55f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (program) glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(win);
    ++frames;
    next += std::chrono::duration_cast<Clock::duration>(frame);
    std::this_thread::sleep_until(next);
  }
  std::printf("frames %ld\n", frames);
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
