#include "platform/web/WebGlRenderDevice.hpp"

#include <algorithm>
#include <string>

#include "engine/Log.hpp"

namespace web {

using engine::Color32;
using engine::Log;

namespace {

// Positions arrive in the target's pixels, y down; the flip uniform turns them the screen's way
// up for the canvas and leaves row 0 at the top for textures.
constexpr const char* kWebGlVertexShader = R"(#version 300 es
in vec2 aPosition;
in vec4 aColor;
in vec2 aUv;
uniform vec2 uViewport;
uniform float uFlip;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec2 clip = aPosition / uViewport * 2.0 - 1.0;
  gl_Position = vec4(clip.x, clip.y * uFlip, 0.0, 1.0);
  vColor = aColor;
  vUv = aUv;
}
)";

// A colour-only draw samples a white pixel, so one program serves every draw.
constexpr const char* kWebGlFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = texture(uTexture, vUv) * vColor; }
)";

GLuint CompileWebGlShader(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[512] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    Log::Error(std::string("Render: a WebGL shader does not build: ") + text);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint MakeGlTexture(int width, int height, const void* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

GLuint TextureOf(engine::DeviceTexture* texture) {
  return texture ? static_cast<WebGlTexture*>(texture)->Texture() : 0;
}

}  // namespace

WebGlTexture::~WebGlTexture() {
  if (device_.expired()) return;  // the device went first and took the context's objects along
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

std::unique_ptr<WebGlRenderDevice> WebGlRenderDevice::Create(int frameWidth, int frameHeight) {
  std::unique_ptr<WebGlRenderDevice> device(new WebGlRenderDevice(frameWidth, frameHeight));
  if (!device->Build()) return nullptr;
  return device;
}

WebGlRenderDevice::~WebGlRenderDevice() {
  frame_.reset();
  if (white_) glDeleteTextures(1, &white_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (program_) glDeleteProgram(program_);
}

bool WebGlRenderDevice::Build() {
  const GLuint vertex = CompileWebGlShader(GL_VERTEX_SHADER, kWebGlVertexShader);
  const GLuint fragment = CompileWebGlShader(GL_FRAGMENT_SHADER, kWebGlFragmentShader);
  if (!vertex || !fragment) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glBindAttribLocation(program_, 0, "aPosition");
  glBindAttribLocation(program_, 1, "aColor");
  glBindAttribLocation(program_, 2, "aUv");
  glLinkProgram(program_);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    Log::Error("Render: the WebGL program does not link");
    return false;
  }
  glUseProgram(program_);
  viewportLocation_ = glGetUniformLocation(program_, "uViewport");
  flipLocation_ = glGetUniformLocation(program_, "uFlip");
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GpuVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(GpuVertex, r)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GpuVertex, u)));

  const Color32 white{255, 255, 255, 255};
  white_ = MakeGlTexture(1, 1, &white);
  glEnable(GL_BLEND);
  // Straight alpha, as the desktop's renderer blends: colour over, alpha accumulated.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  auto frame = CreateTexture(frameWidth_, frameHeight_, TextureUse::Target);
  if (!frame) return false;
  frame_.reset(static_cast<WebGlTexture*>(frame.release()));
  return SetTarget(nullptr);
}

std::unique_ptr<engine::DeviceTexture> WebGlRenderDevice::CreateTexture(int width, int height,
                                                                        TextureUse use) {
  if (width <= 0 || height <= 0) {
    Log::Error("Render: cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
               " texture");
    return nullptr;
  }
  Flush();
  const GLuint texture = MakeGlTexture(width, height, nullptr);
  GLuint framebuffer = 0;
  if (use == TextureUse::Target) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Back to whatever was bound before.
    const WebGlTexture* current = static_cast<WebGlTexture*>(target_ ? target_ : frame_.get());
    glBindFramebuffer(GL_FRAMEBUFFER, current ? current->Framebuffer() : 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("Render: cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                 " render target");
      glDeleteFramebuffers(1, &framebuffer);
      glDeleteTextures(1, &texture);
      return nullptr;
    }
  }
  return std::make_unique<WebGlTexture>(texture, framebuffer, width, height, Life());
}

void WebGlRenderDevice::UpdateTexture(engine::DeviceTexture& texture,
                                      std::span<const Color32> pixels, bool bottomRowFirst) {
  const auto width = static_cast<std::size_t>(texture.Width());
  const auto height = static_cast<std::size_t>(texture.Height());
  if (pixels.size() != width * height) return;
  Flush();
  const Color32* rows = pixels.data();
  if (bottomRowFirst) {
    flipped_.resize(pixels.size());
    for (std::size_t y = 0; y < height; ++y)
      std::copy_n(pixels.data() + (height - 1 - y) * width, width, flipped_.data() + y * width);
    rows = flipped_.data();
  }
  glBindTexture(GL_TEXTURE_2D, TextureOf(&texture));
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA,
                  GL_UNSIGNED_BYTE, rows);
}

void WebGlRenderDevice::SetScaleMode(engine::DeviceTexture& texture, engine::ScaleMode mode) {
  Flush();
  const GLint filter = mode == engine::ScaleMode::Nearest ? GL_NEAREST : GL_LINEAR;
  glBindTexture(GL_TEXTURE_2D, TextureOf(&texture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void WebGlRenderDevice::BindTarget(GLuint framebuffer, int width, int height, bool flipToScreen) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glUniform2f(viewportLocation_, static_cast<float>(width), static_cast<float>(height));
  glUniform1f(flipLocation_, flipToScreen ? -1.0f : 1.0f);
}

bool WebGlRenderDevice::SetTarget(engine::DeviceTexture* target) {
  Flush();
  auto* texture = static_cast<WebGlTexture*>(target ? target : frame_.get());
  if (!texture || !texture->Framebuffer()) return false;
  BindTarget(texture->Framebuffer(), texture->Width(), texture->Height(), false);
  target_ = target;
  return true;
}

void WebGlRenderDevice::Clear(Color32 color) {
  Flush();
  glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void WebGlRenderDevice::Batch(GLuint texture, bool blend) {
  if (texture == 0) texture = white_;
  if (!batch_.empty() && (texture != batchTexture_ || blend != batchBlend_)) Flush();
  batchTexture_ = texture;
  batchBlend_ = blend;
}

void WebGlRenderDevice::Push(const engine::Vertex& v) {
  batch_.push_back(
      {v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y});
}

void WebGlRenderDevice::Flush() {
  if (batch_.empty()) return;
  if (batchBlend_)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(GpuVertex)),
               batch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  ++drawCalls_;
  batch_.clear();
}

void WebGlRenderDevice::FillRect(const engine::Rect& rect, Color32 color) {
  Batch(0, color.a != 255);
  const engine::Vec2 uv{0.5f, 0.5f};
  const engine::Vertex a{{rect.x, rect.y}, color, uv};
  const engine::Vertex b{{rect.x + rect.width, rect.y}, color, uv};
  const engine::Vertex c{{rect.x + rect.width, rect.y + rect.height}, color, uv};
  const engine::Vertex d{{rect.x, rect.y + rect.height}, color, uv};
  for (const engine::Vertex& v : {a, b, c, a, c, d}) Push(v);
}

void WebGlRenderDevice::DrawTexture(engine::DeviceTexture& texture, const engine::PixelRect* source,
                                    const engine::Rect& dest, Color32 tint, bool flipX,
                                    bool flipY) {
  Batch(TextureOf(&texture), true);
  const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (source) {
    u0 = static_cast<float>(source->x) / w;
    v0 = static_cast<float>(source->y) / h;
    u1 = static_cast<float>(source->x + source->width) / w;
    v1 = static_cast<float>(source->y + source->height) / h;
  }
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  const engine::Vertex a{{dest.x, dest.y}, tint, {u0, v0}};
  const engine::Vertex b{{dest.x + dest.width, dest.y}, tint, {u1, v0}};
  const engine::Vertex c{{dest.x + dest.width, dest.y + dest.height}, tint, {u1, v1}};
  const engine::Vertex d{{dest.x, dest.y + dest.height}, tint, {u0, v1}};
  for (const engine::Vertex& v : {a, b, c, a, c, d}) Push(v);
}

void WebGlRenderDevice::DrawTriangles(engine::DeviceTexture* texture,
                                      std::span<const engine::Vertex> vertices) {
  Batch(TextureOf(texture), true);
  for (const engine::Vertex& v : vertices) Push(v);
}

int WebGlRenderDevice::DrawGeometry(std::span<const engine::Vertex> vertices,
                                    std::span<const engine::GeometryRun> runs) {
  const int before = drawCalls_;
  for (const engine::GeometryRun& run : runs) {
    if (run.first + run.count > vertices.size()) break;
    Batch(TextureOf(run.texture), false);
    for (std::size_t i = run.first; i < run.first + run.count; ++i) Push(vertices[i]);
  }
  Flush();
  return drawCalls_ - before;
}

bool WebGlRenderDevice::ReadPixels(engine::DeviceTexture* target, int width, int height,
                                   std::vector<Color32>& topRowFirst) {
  Flush();
  auto* texture = static_cast<WebGlTexture*>(target ? target : frame_.get());
  if (!texture || !texture->Framebuffer()) {
    Log::Error("Render: cannot read pixels back: not a render target");
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, texture->Framebuffer());
  topRowFirst.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, topRowFirst.data());
  const auto* current = static_cast<WebGlTexture*>(target_ ? target_ : frame_.get());
  glBindFramebuffer(GL_FRAMEBUFFER, current->Framebuffer());
  return glGetError() == GL_NO_ERROR;
}

void WebGlRenderDevice::PresentFrame(int canvasWidth, int canvasHeight) {
  Flush();
  if (canvasWidth <= 0 || canvasHeight <= 0) return;
  BindTarget(0, canvasWidth, canvasHeight, true);
  glClearColor(0.063f, 0.075f, 0.11f, 1.0f);  // the bars, the page's own colour
  glClear(GL_COLOR_BUFFER_BIT);
  const float scale = std::min(static_cast<float>(canvasWidth) / static_cast<float>(frameWidth_),
                               static_cast<float>(canvasHeight) / static_cast<float>(frameHeight_));
  const float w = static_cast<float>(frameWidth_) * scale;
  const float h = static_cast<float>(frameHeight_) * scale;
  const engine::Rect dest{(static_cast<float>(canvasWidth) - w) / 2,
                          (static_cast<float>(canvasHeight) - h) / 2, w, h};
  Batch(frame_->Texture(), false);
  DrawTexture(*frame_, nullptr, dest, Color32{255, 255, 255, 255}, false, false);
  Flush();
  drawCalls_ = 0;
  SetTarget(target_);
}

}  // namespace web
