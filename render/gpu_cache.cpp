/*
 * Turns engine meshes and textures into GL objects, keyed by the engine object's address. Mesh and
 * Texture look the entry up and upload again when it is new, belongs to another object or has an
 * old version. Upload interleaves a mesh through a scratch buffer shared by all uploads. Sweep
 * drops entries whose weak pointer has expired. All of this needs the GL context to be current.
 */
#include "render/gpu_cache.h"

#include <vector>

namespace render {

void SetMeshAttributes() {
    // Twelve floats make a stride of 48 bytes, with the attributes at byte offsets 0, 12, 24 and
    // 32. The pointers refer to the buffer bound at the time of the call, and the settings go into
    // the bound vertex array.
    const GLsizei stride = kVertexFloats * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
}

GpuCache::GpuCache() {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &white_);
    gl::BindTexture(GL_TEXTURE_2D, white_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
    if (!gl::Loaded()) return;
    for (auto& [k, g] : meshes_) {
        gl::DeleteVertexArrays(1, &g.vao);
        gl::DeleteBuffers(1, &g.vbo);
        gl::DeleteBuffers(1, &g.ibo);
    }
    for (auto& [k, t] : textures_) gl::DeleteTextures(1, &t.id);
    gl::DeleteTextures(1, &white_);
}

// Writes one interleaved vertex per position, then refreshes the entry's count, version and
// occluder polygons. Shorter attribute lists are filled up with defaults: normal up, uv zero,
// colour white.
void GpuCache::Upload(GpuMesh& g, const engine::Mesh& m) {
    const std::size_t n = m.positions.size();
    scratch_.resize(n * kVertexFloats);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &scratch_[i * kVertexFloats];
        const engine::Vec3 p = m.positions[i];
        const engine::Vec3 nr = i < m.normals.size() ? m.normals[i] : engine::Vec3(0, 1, 0);
        const engine::Vec2 uv = i < m.uvs.size() ? m.uvs[i] : engine::Vec2(0);
        const engine::Color c = i < m.colors.size() ? m.colors[i] : engine::Color(1);
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nr.x, v[4] = nr.y, v[5] = nr.z;
        v[6] = uv.x, v[7] = uv.y, v[8] = c.x, v[9] = c.y, v[10] = c.z, v[11] = c.w;
    }
    // A new version of a mesh reuses its GL names and replaces just the buffer contents.
    if (!g.vao) {
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ibo);
    }
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                   GL_STATIC_DRAW);
    SetMeshAttributes();
    // The index buffer binding is part of the vertex array, so it must be made while g.vao is
    // bound.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                   m.indices.data(), GL_STATIC_DRAW);
    // Unbound so that later index buffer bindings do not change this mesh's vertex array.
    gl::BindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    g.hasColors = !m.colors.empty();
    g.version = m.version;
    OccluderPolygonsOf(m, g.occluder);
}

// Null means there is nothing to draw. The pointer stays valid as other meshes are added, until
// Sweep removes this entry.
const GpuMesh* GpuCache::Mesh(const std::shared_ptr<engine::Mesh>& m) {
    if (!m || m->indices.empty() || m->positions.empty()) return nullptr;
    auto [it, fresh] = meshes_.try_emplace(m.get());
    GpuMesh& g = it->second;
    // A new mesh can be allocated at the address of a destroyed one; comparing the weak pointer
    // catches that, where the key and version alone might match.
    if (fresh || g.source.lock() != m || g.version != m->version) {
        g.source = m;
        Upload(g, *m);
    }
    return &g;
}

// Falls back to the white texel when the texture is null, has no area or has too few bytes; 4 x 4
// needs 64. An upload leaves the texture bound on the active unit.
GLuint GpuCache::Texture(const std::shared_ptr<engine::Texture>& t) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<std::size_t>(t->width * t->height) * 4)
        return white_;
    auto [it, fresh] = textures_.try_emplace(t.get());
    GpuTexture& g = it->second;
    if (fresh || g.source.lock() != t || g.version != t->version) {
        g.source = t;
        g.version = t->version;
        if (!g.id) gl::GenTextures(1, &g.id);
        gl::BindTexture(GL_TEXTURE_2D, g.id);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       t->rgba.data());
        // Wrap and filter are read during an upload, so changing them on the engine texture takes
        // effect with its next version.
        const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // The mipmap filter needs the whole chain, which is rebuilt after each upload; nearest
        // filtering reads level 0 alone.
        if (t->filter) {
            gl::GenerateMipmap(GL_TEXTURE_2D);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        } else {
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
    }
    return g.id;
}

void GpuCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Erase returns the following entry, so the loop steps forward by itself just when it
        // keeps one.
        if (it->second.source.expired()) {
            gl::DeleteVertexArrays(1, &it->second.vao);
            gl::DeleteBuffers(1, &it->second.vbo);
            gl::DeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            gl::DeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace render
