/*
 * Turns pairs of shader bodies into linked GL programs for either dialect. Build() puts
 * ShaderPrefix()'s text in front of both bodies, compiles them one after the other and links the
 * result. A failure at any stage returns false with the stage's name and the driver's log in
 * `error`, and leaves a program built earlier in place. These calls need a current GL context.
 */
#include "render/shader.h"

#include <vector>

namespace render {

std::string ShaderPrefix(Dialect d, bool fragment) {
    if (d == Dialect::Core33) return "#version 330 core\n";
    std::string s = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    if (fragment) s += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    return s;
}

namespace {

GLuint Compile(GLenum kind, const std::string& src, std::string* error) {
    const GLuint s = gl::CreateShader(kind);
    const char* p = src.c_str();
    gl::ShaderSource(s, 1, &p, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The buffer holds at least one zeroed char, so log.data() is a valid empty string even
        // when the driver reports no log.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        gl::GetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Program::~Program() {
    if (id_ && gl::Loaded()) gl::DeleteProgram(id_);
}

bool Program::Build(Dialect d, std::string_view vertex, std::string_view fragment, std::string* error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, ShaderPrefix(d, false) + std::string(vertex), error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderPrefix(d, true) + std::string(fragment), error);
    if (!fs) {
        gl::DeleteShader(vs);
        return false;
    }
    const GLuint p = gl::CreateProgram();
    gl::AttachShader(p, vs);
    gl::AttachShader(p, fs);
    gl::LinkProgram(p);
    // Attached shaders are only marked for deletion here and go away together with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl::GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        gl::GetProgramInfoLog(p, len, nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        gl::DeleteProgram(p);
        return false;
    }
    // Replaced only after a good link. The cached uniform locations belonged to the old program,
    // so the cache is emptied with it.
    if (id_) gl::DeleteProgram(id_);
    id_ = p;
    cached_ = 0;
    return true;
}

}  // namespace render
