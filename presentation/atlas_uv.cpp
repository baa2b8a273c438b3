/*
 * Moves a mesh's texture coordinates into one atlas cell and can put the old ones back. GetUV
 * saves the current set, RepositionUV computes newUV from it, and SetUV writes newUV to the mesh.
 * GetUV has to come first, because ResetUV and RepositionUV write the saved set to the mesh.
 */
#include "presentation/atlas_uv.h"

namespace {
constexpr float kCell = 0.25f;  // one cell of the 4 by 4 atlas
}  // namespace

engine::Mesh* AtlasUV::M() {
    if (meshFilter) {
        if (!useInstantiateMesh) return meshFilter->mesh.get();
        if (!meshFilter->mesh) return nullptr;
        // Comparing pointers also catches a holder that was given another mesh later, which then
        // gets a fresh copy.
        if (meshFilter->mesh != privateCopy_) {
            // First use: the holder gets its own copy, so other users of the shared mesh keep theirs.
            privateCopy_ = std::make_shared<engine::Mesh>(*meshFilter->mesh);
            meshFilter->mesh = privateCopy_;
        }
        return privateCopy_.get();
    }
    if (skinnedMesh) return skinnedMesh->mesh.get();
    return nullptr;
}

void AtlasUV::OnEnable() {
    if (!newUV.empty()) SetUV();
}

void AtlasUV::SetMeshFilter() {
    meshFilter = go().GetComponent<engine::MeshRenderer>();
}

void AtlasUV::GetUV() {
    engine::Mesh* m = M();
    originalUV = m ? m->uvs : std::vector<engine::Vec2>{};
    engine::log::Info("AtlasUV on {}: {} texture coordinates", go().name, originalUV.size());
}

void AtlasUV::SetUV() {
    if (!meshFilter && !skinnedMesh) SetMeshFilter();
    if (engine::Mesh* m = M()) {
        m->uvs = newUV;
        ++m->version;
    }
}

void AtlasUV::ResetUV() {
    if (engine::Mesh* m = M()) {
        m->uvs = originalUV;
        ++m->version;
    }
}

// Starting from the saved set keeps repeated calls from shrinking the coordinates twice. With
// xIndex 2, an x of 0.5 becomes 0.125 + 0.5 = 0.625. The mesh shows the result only after SetUV.
void AtlasUV::RepositionUV() {
    ResetUV();
    engine::Mesh* m = M();
    if (!m) return;
    newUV = m->uvs;
    for (auto& uv : newUV)
        uv = engine::Vec2{uv.x * kCell + static_cast<float>(xIndex) * kCell,
                          uv.y * kCell + static_cast<float>(yIndex) * kCell};
}

void AtlasUV::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("GetUV", &AtlasUV::GetUV);
    e.Op("RepositionUV", &AtlasUV::RepositionUV);
    e.Op("SetUV", &AtlasUV::SetUV);
    e.Op("ResetUV", &AtlasUV::ResetUV);
    e.Op("SetMeshFilter", &AtlasUV::SetMeshFilter);
    e.Field("xIndex", &AtlasUV::xIndex);
    e.Field("yIndex", &AtlasUV::yIndex);
}
