/*
 * Holds the OpenGL function pointers that the renderer calls, as members of one table filled at
 * run time. A single macro list names the functions and the struct is built from it, so a function
 * must stand in that list before code can call it as a member. The loader handed to Load can come
 * from Window::glLoader, once the window has its context. Fence functions are not in the list:
 * Window keeps its own pointers for those.
 */
#pragma once
// OpenGL ES 3.0 entry points, loaded at run time (no link-time GL library): the same table
// serves an ES 3 context and a desktop GL 3.3 core context, which share these functions.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace engine {

using GlLoadFunction = void* (*)(const char* name);

// X(Name, UPPERNAME): glName of type PFNGLUPPERNAMEPROC.
#define ZV_GL_FUNCTIONS(X)                                                                                 \
    X(ActiveTexture, ACTIVETEXTURE) X(AttachShader, ATTACHSHADER) X(BindBuffer, BINDBUFFER)                 \
    X(BindFramebuffer, BINDFRAMEBUFFER) X(BindRenderbuffer, BINDRENDERBUFFER) X(BindTexture, BINDTEXTURE)   \
    X(BindVertexArray, BINDVERTEXARRAY) X(BlendFunc, BLENDFUNC) X(BufferData, BUFFERDATA)                   \
    X(BufferSubData, BUFFERSUBDATA) X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS) X(Clear, CLEAR)       \
    X(ClearColor, CLEARCOLOR) X(ColorMask, COLORMASK) X(CompileShader, COMPILESHADER) X(CreateProgram, CREATEPROGRAM)               \
    X(CreateShader, CREATESHADER) X(CullFace, CULLFACE) X(DeleteBuffers, DELETEBUFFERS)                     \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS) X(DeleteProgram, DELETEPROGRAM)                               \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS) X(DeleteShader, DELETESHADER)                               \
    X(DeleteTextures, DELETETEXTURES) X(DeleteVertexArrays, DELETEVERTEXARRAYS) X(DepthFunc, DEPTHFUNC)     \
    X(DepthMask, DEPTHMASK) X(Disable, DISABLE) X(DrawElements, DRAWELEMENTS) X(Enable, ENABLE)             \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) X(Finish, FINISH)                                   \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER) X(FrontFace, FRONTFACE) X(GenBuffers, GENBUFFERS)   \
    X(GenFramebuffers, GENFRAMEBUFFERS) X(GenRenderbuffers, GENRENDERBUFFERS) X(GenTextures, GENTEXTURES)   \
    X(GenVertexArrays, GENVERTEXARRAYS) X(GenerateMipmap, GENERATEMIPMAP) X(GetError, GETERROR)             \
    X(GetIntegerv, GETINTEGERV) X(GetProgramInfoLog, GETPROGRAMINFOLOG) X(GetProgramiv, GETPROGRAMIV)       \
    X(GetShaderInfoLog, GETSHADERINFOLOG) X(GetShaderiv, GETSHADERIV) X(GetString, GETSTRING)               \
    X(GetUniformLocation, GETUNIFORMLOCATION) X(LinkProgram, LINKPROGRAM) X(PixelStorei, PIXELSTOREI)       \
    X(PolygonOffset, POLYGONOFFSET) X(ReadPixels, READPIXELS) X(RenderbufferStorage, RENDERBUFFERSTORAGE) X(Scissor, SCISSOR)   \
    X(ShaderSource, SHADERSOURCE) X(TexImage2D, TEXIMAGE2D) X(TexParameteri, TEXPARAMETERI)                 \
    X(TexSubImage2D, TEXSUBIMAGE2D)                                                                         \
    X(Uniform1f, UNIFORM1F) X(Uniform2f, UNIFORM2F) X(Uniform1i, UNIFORM1I) X(Uniform3f, UNIFORM3F) X(Uniform4f, UNIFORM4F)         \
    X(UniformMatrix3fv, UNIFORMMATRIX3FV) X(UniformMatrix4fv, UNIFORMMATRIX4FV) X(UseProgram, USEPROGRAM)   \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER) X(Viewport, VIEWPORT)

// Entries are null until Load has run, and calling one before that crashes. GlRenderBackend's
// destructor relies on the null start: it looks at DeleteProgram to tell whether there is anything
// it could delete with.
struct GlApi {
// X(BindTexture, BINDTEXTURE) becomes the member "PFNGLBINDTEXTUREPROC BindTexture = nullptr;".
// The upper-case spelling is given separately because the preprocessor cannot change case; both
// must spell the same function, or the pointer gets another one's signature.
#define ZV_GL_DECLARE(name, upper) PFNGL##upper##PROC name = nullptr;
    ZV_GL_FUNCTIONS(ZV_GL_DECLARE)
#undef ZV_GL_DECLARE

    // Fills every entry; false (naming the first missing function in `error`) if one is absent.
    bool Load(GlLoadFunction load, std::string* error);
};

}  // namespace engine
