/*
 * Owns the GL buffers behind one draw target: a colour texture with optional depth and, when
 * anti-aliasing is on, a second multisampled framebuffer. Ensure builds them, BindForDrawing
 * selects the one to draw into, and Resolve has to run after drawing before colorTexture shows the
 * new picture. Alternatively the surface stands for the window's framebuffer and owns no buffers.
 * Ensure, Resolve and a successful ReadDepth leave framebuffer 0 bound, so bind again before
 * further drawing.
 */
#include "platform/render/detail/GlSurface.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace engine::detail {
namespace {
// Tests whichever framebuffer is bound at the moment, so call it before binding another. It just
// logs; the caller carries on.
void CheckComplete(const char* what) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error(std::string("The ") + what + " draw buffer is incomplete (status " + std::to_string(status) + ").");
  }
}
}  // namespace

GlSurface::~GlSurface() { Release(); }

// With 8, 4 and 2 on offer, a request for 6 gives 4; with 4 alone, a request for 2 gives 0. The
// driver is asked once and the list is kept for the whole process, so the first request above 1
// needs a current context.
int GlSurface::SupportedSamples(int requested) {
  if (requested <= 1) return 0;
  static std::vector<int> offered;  // sample counts the driver has for RGBA8, largest first
  static bool asked = false;
  if (!asked) {
    asked = true;
    GLint count = 0;
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &count);
    offered.assign(static_cast<size_t>(std::max(count, 0)), 0);
    if (count > 0) glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, count, offered.data());
  }
  // The largest count the driver has that is not above the request. A driver asked for a count
  // it lacks rounds up (a software rasteriser with only 4 gives 4 for 2), which would cost the
  // frame rate of a higher level; a level never gets more samples than it asks for.
  int chosen = 0;
  for (int samples : offered) {
    if (samples <= requested && samples > chosen) chosen = samples;
  }
  // Ensure comes through here on each call, so without this list of reported requests the same
  // warning would repeat.
  static std::vector<int> warnedFor;
  if (chosen != requested && std::find(warnedFor.begin(), warnedFor.end(), requested) == warnedFor.end()) {
    warnedFor.push_back(requested);
    std::string list;
    for (int samples : offered) list += (list.empty() ? "" : ", ") + std::to_string(samples);
    Log::Warning("The graphics driver offers no " + std::to_string(requested) + "-sample anti-aliasing (it offers " +
                 (list.empty() ? std::string("none") : list) + "): " +
                 (chosen > 0 ? "using " + std::to_string(chosen) + " samples." : "anti-aliasing is off."));
  }
  return chosen;
}

void GlSurface::Ensure(int width, int height, int samples, bool depth) {
  // Replaced before the comparison, since samples_ stores the supported count. Comparing a raw
  // request of 8 with a stored 4 would rebuild the buffers on each call.
  samples = SupportedSamples(samples);
  if (fbo_ && !default_ && width == width_ && height == height_ && samples == samples_ && depth == depth_) {
    return;
  }
  // A rebuild discards the old picture and changes the GL names, so names fetched earlier are no
  // longer valid.
  Release();
  default_ = false;
  width_ = width;
  height_ = height;
  samples_ = samples;
  depth_ = depth;

  glGenTextures(1, &colorTexture_);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  // The null pointer reserves storage without filling it; the contents are undefined until
  // something is drawn.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mipmaps, which this texture does not have; left at that,
  // it would be incomplete for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  // A multisampled surface keeps a plain depth buffer too: single depth values are copied into
  // it to be read back (ReadDepth).
  if (depth) {
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  }
  CheckComplete("picture");
  if (samples > 0) {
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    if (depth) {
      glGenRenderbuffers(1, &msaaDepth_);
      glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
      // Uses the same depth format as the plain buffer, because a depth blit between the two
      // requires matching formats.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    }
    CheckComplete("anti-aliased");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlSurface::UseDefaultFramebuffer(int width, int height) {
  // A surface that already stands for the window owns no buffers, so there is nothing to free. The
  // flag also makes a later Ensure rebuild.
  if (!default_) Release();
  default_ = true;
  width_ = width;
  height_ = height;
  samples_ = 0;
}

void GlSurface::Resolve() {
  if (default_ || !msaaFbo_) {
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  // Source and destination rectangles are equal because a multisampled blit may not scale.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlSurface::ReadDepth(int x, int y, float& depth) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || (!default_ && !depthBuffer_)) {
    return false;
  }
  if (!default_ && msaaFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // Copies just the one pixel asked for, as glReadPixels cannot read from a multisampled
    // framebuffer.
    glBlitFramebuffer(x, y, x + 1, y + 1, x, y, x + 1, y + 1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, default_ ? 0 : fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void GlSurface::BindForDrawing() const { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo()); }

void GlSurface::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  // Zeroed names let Release run again, as when the destructor follows it, without deleting
  // anything twice.
  fbo_ = colorTexture_ = depthBuffer_ = msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
}

}  // namespace engine::detail
