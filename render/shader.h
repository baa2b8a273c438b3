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
    // The location of a uniform, asked of the driver once per name: names are string literals, so
    // the cache is keyed by their address (no string is compared per frame).
    GLint Uniform(const char* name) const {
        for (int i = 0; i < cached_; ++i)
            if (names_[i] == name) return locations_[i];
        const GLint loc = gl::GetUniformLocation(id_, name);
        if (cached_ < kCached) {
            names_[cached_] = name;
            locations_[cached_++] = loc;
        }
        return loc;
    }
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    static constexpr int kCached = 48;
    GLuint id_ = 0;
    mutable const char* names_[kCached] = {};
    mutable GLint locations_[kCached] = {};
    mutable int cached_ = 0;
};

}  // namespace render
