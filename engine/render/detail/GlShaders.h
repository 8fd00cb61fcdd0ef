#pragma once
// The renderer's GPU programs: one source each, written in the part of GLSL that both OpenGL 3.3 core and
// OpenGL ES 3.0 accept; the #version line is put in front when the program is compiled. Internal to
// engine/render; include only from .cpp files that already include the GL headers.
#include <cstdint>
#include <string>

namespace eng::detail {

/// The mesh programs come plain and with the alpha cut-out (which may discard); the canvas has its own.
enum class GlProgramKind { Lit, Unlit, LitCutout, UnlitCutout, Ui };

/// Compiles and links a program; 0 (with `error` set) on failure.
uint32_t BuildGlProgram(GlProgramKind kind, bool gles, std::string* error);
/// Compiles and links a program from a vertex and a fragment source (without the #version line); 0 (with
/// `error` set) on failure.
uint32_t LinkGlProgram(const char* vertex, const char* fragment, bool gles, std::string* error);

}  // namespace eng::detail
