/*
 * Turns a vertex and a fragment shader source into a linked GL program, either from a kept driver
 * binary or by compiling. Both ways end in Adopt, which swaps in the new program only once it has
 * linked, so a failed rebuild leaves the previous one in use. Uniform locations are looked up on
 * first use and cached until the next swap. The Set overloads write to whichever program is
 * current in GL, so Use() has to come first.
 */
#include "platform/render/GlProgram.h"

#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/ProgramBinaryFile.h"

namespace engine {

namespace {
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminator and is 0 when there is no log; one zero byte then
    // still gives a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on error, and a std::string cannot be built from null.
    return text ? text : "";
}

// Drivers may offer no binary format at all (some do with their shader cache switched off).
bool BinariesOffered() {
    // The format query below exists only from GL 4.1 or with the extension; epoxy gives version
    // 4.1 as 41.
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

std::uint64_t BinaryKey(const char* vertexSource, const char* fragmentSource) {
    // The driver's identity strings go into the key with both sources, so a binary is looked up
    // for this exact pairing.
    return ProgramBinaryFile::Key({GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION), vertexSource,
                                   fragmentSource});
}

// A program from a kept binary, or 0 when the driver turns it down (another driver version).
GLuint LoadBinary(const ProgramBinary& binary) {
    GLuint program = glCreateProgram();
    glProgramBinary(program, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
    // glProgramBinary reports a refusal through the link status, as glLinkProgram does.
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    glDeleteProgram(program);
    return 0;
}

// Gives up quietly when the driver has nothing to hand out: the program is already linked, so
// Build still succeeds without a kept file.
void KeepBinary(GLuint program, const std::filesystem::path& file, std::uint64_t key) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    ProgramBinary binary;
    binary.bytes.resize(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    if (written <= 0) return;
    binary.bytes.resize(static_cast<std::size_t>(written));
    binary.format = format;
    ProgramBinaryFile::Write(file, key, binary);
}
}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    fromBinary_ = false;
    return Link(vertexSource, fragmentSource, false, error);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, const std::filesystem::path& binaryFile,
                      std::string& error) {
    fromBinary_ = false;
    if (binaryFile.empty() || !BinariesOffered()) return Link(vertexSource, fragmentSource, false, error);
    const std::uint64_t key = BinaryKey(vertexSource, fragmentSource);
    if (auto binary = ProgramBinaryFile::Read(binaryFile, key)) {
        // With no kept binary, or one the driver refuses, control falls through to a normal
        // compile, which then tries to keep a fresh binary.
        if (GLuint program = LoadBinary(*binary)) {
            Adopt(program);
            fromBinary_ = true;
            return true;
        }
    }
    if (!Link(vertexSource, fragmentSource, true, error)) return false;
    KeepBinary(program_, binaryFile, key);
    return true;
}

bool GlProgram::Link(const char* vertexSource, const char* fragmentSource, bool retrievable, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    // The hint takes effect at the next link, so it is set before glLinkProgram.
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only flagged for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    Adopt(program);
    return true;
}

void GlProgram::Adopt(unsigned int program) {
    if (program_) glDeleteProgram(program_);
    program_ = program;
    // Cached locations belong to the old program and may differ in the new one.
    locations_.clear();
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int location = glGetUniformLocation(program_, name);
    // A name the program lacks is cached as -1, which the glUniform calls ignore.
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, const glm::vec3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const glm::vec4& v) { glUniform4fv(Location(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const glm::mat3& m) {
    // GL_FALSE means no transpose: glm already stores columns first, as GL expects.
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
