#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/runtime/Math.h"

// A linked GL program and its uniform locations, looked up once by name. Needs a current GL
// context; main thread only.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles both stages with `defines` ("#define X\n" lines) after the version line; false
    // with the compiler's log in `error` on failure.
    bool Build(std::string_view vertex, std::string_view fragment, std::string_view defines,
               std::string* error);
    void Use() const { glUseProgram(program_); }
    GLuint id() const { return program_; }

    GLint Location(const char* name);
    void Set(const char* name, int v) { glUniform1i(Location(name), v); }
    void Set(const char* name, float v) { glUniform1f(Location(name), v); }
    void Set(const char* name, const Vector2& v) { glUniform2fv(Location(name), 1, &v.x); }
    void Set(const char* name, const Vector3& v) { glUniform3fv(Location(name), 1, &v.x); }
    void Set(const char* name, const Vector4& v) { glUniform4fv(Location(name), 1, &v.x); }
    void Set(const char* name, const Matrix4& m) {
        glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]);
    }

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};
