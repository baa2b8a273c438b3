#pragma once
// Re-maps a mesh's texture coordinates into one cell of a 4 by 4 texture atlas.

#include <memory>
#include <vector>

#include "platform/engine.h"

class AtlasUV : public engine::Component {
    BISKOTA_COMPONENT(AtlasUV, engine::Component)
  public:
    // The mesh holders. The engine draws every mesh, skinned or not, with a mesh renderer, so both
    // are renderers; `skinnedMesh` is used only when `meshFilter` is absent.
    engine::MeshRenderer* meshFilter = nullptr;
    engine::MeshRenderer* skinnedMesh = nullptr;
    int xIndex = 0, yIndex = 0;  // the atlas cell, 0..3 each
    std::vector<engine::Vec2> originalUV;
    std::vector<engine::Vec2> newUV;  // prepared coordinates (scene data)
    bool useInstantiateMesh = false;  // re-map a private copy instead of the shared mesh

    void OnEnable() override;

    void GetUV();
    void RepositionUV();
    void SetUV();
    void ResetUV();
    void SetMeshFilter();
    // The mesh in use: the holder's private copy when `useInstantiateMesh` is set, else its shared
    // mesh; without a holder the skinned mesh's; else none.
    engine::Mesh* M();

    static void Expose(engine::Exposer& e);

  private:
    std::shared_ptr<engine::Mesh> privateCopy_;
};
