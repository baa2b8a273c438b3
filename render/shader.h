#pragma once
// GLSL programs written once for both dialects: each source starts without a #version line and
// gets "#version 330 core" (desktop) or "#version 300 es" with precision defaults (ES) in front.

#include <string>
#include <string_view>

#include "render/gl.h"

namespace render {

enum class Dialect { Core33, Es300 };

// The version line and precision defaults put in front of a shader body.
std::string ShaderPrefix(Dialect d, bool fragment);

class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links; on failure `error` holds the driver's log.
    bool Build(Dialect d, std::string_view vertex, std::string_view fragment, std::string* error);
    void Use() const { gl::UseProgram(id_); }
    GLint Uniform(const char* name) const { return gl::GetUniformLocation(id_, name); }
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    GLuint id_ = 0;
};

}  // namespace render
