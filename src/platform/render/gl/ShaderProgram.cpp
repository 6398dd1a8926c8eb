/*
 * Turns GLSL text and a set of defines into a linked program, so one source can yield several
 * variants. Build compiles the two stages, links them and keeps only the program; a failed stage
 * or link returns false with the driver's log. The uniform setters in the header go through
 * Location, which asks GL once per name.
 */
#include "platform/render/gl/ShaderProgram.h"

#include <vector>

namespace {
GLuint Compile(GLenum stage, std::string_view source, std::string_view defines, std::string* error) {
    // The version line must come first; the defines go right after it.
    const size_t eol = source.find('\n');
    // With "#define PCF4\n" the text becomes the version line, that define, then the rest of the
    // source.
    const std::string text =
        std::string(source.substr(0, eol + 1)) + std::string(defines) + std::string(source.substr(eol + 1));
    const GLuint shader = glCreateShader(stage);
    const char* ptr = text.c_str();
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // The extra zeroed byte keeps the log a terminated string even when the reported length is
        // 0.
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetShaderInfoLog(shader, len, nullptr, log.data());
        if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(std::string_view vertex, std::string_view fragment, std::string_view defines,
                          std::string* error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, error);
    if (!vs) return false;
    // Both stages get the same defines, so outputs switched by NO_SHADOWS match the fragment
    // stage's inputs.
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetProgramInfoLog(program_, len, nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

GLint ShaderProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    // A name the program does not use gives -1, which is cached too; glUniform calls ignore that
    // location.
    const GLint loc = glGetUniformLocation(program_, name);
    locations_.emplace(name, loc);
    return loc;
}
