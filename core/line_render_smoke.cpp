/*
 * Keeps a position and a drift velocity for each point in two parallel arrays and copies the
 * positions to the line renderer. The arrays get their full size in Start, while the visible count
 * grows by one per shift until it reaches numberOfPoints.
 */
#include "core/line_render_smoke.h"

#include <algorithm>

engine::Vec3 LineRenderSmoke::DriftVector() {
    engine::Random& r = world().random();
    engine::Vec3 d{r.Range(-1.0f, 1.0f), r.Range(0.0f, 1.0f), r.Range(-1.0f, 1.0f)};
    const float len = glm::length(d);
    // A vector of almost no length cannot be normalised, so it becomes straight up.
    d = len > 1e-6f ? d / len : engine::Vec3(0, 1, 0);
    d *= spread;
    // With the defaults the upward speed lies between 0.25 and 0.45, so no point sinks.
    d.y += riseSpeed;
    return d;
}

void LineRenderSmoke::Start() {
    line_ = go().GetComponent<engine::LineRenderer>();
    // The loop below writes a direction for each starting point, two by default, so the arrays
    // need at least two entries.
    const auto n = static_cast<std::size_t>(std::max(numberOfPoints, 2));
    positions.assign(n, go().position());
    directions.assign(n, engine::Vec3(0));
    if (line_) {
        line_->useWorldSpace = true;
        line_->points.reserve(n);
        line_->points.assign(static_cast<std::size_t>(currentNumberOfPoints), go().position());
    }
    for (int i = 0; i < currentNumberOfPoints; ++i) directions[static_cast<std::size_t>(i)] = DriftVector();
}

void LineRenderSmoke::Update() {
    const float dt = world().deltaTime();
    const engine::Vec3 emitter = go().position();
    const auto count = [this] { return static_cast<std::size_t>(currentNumberOfPoints); };
    timeSinceUpdate += dt;
    if (timeSinceUpdate > updateSpeed) {
        // Subtracting keeps the excess: 0.27 s leaves 0.02 s towards the next shift.
        timeSinceUpdate -= updateSpeed;
        if (!allPointsAdded) {
            ++currentNumberOfPoints;
            if (line_) line_->points.resize(count());
            directions[0] = DriftVector();
            positions[0] = emitter;
            if (currentNumberOfPoints >= numberOfPoints) allPointsAdded = true;
        }
        // Runs from the tail to the head so that each entry is copied on before it is overwritten.
        for (std::size_t i = count() - 1; i >= 1; --i) {
            positions[i] = positions[i - 1];
            directions[i] = directions[i - 1];
        }
        directions[0] = DriftVector();
    }
    for (std::size_t i = 1; i < count(); ++i) {
        positions[i] += directions[i] * dt;
        if (line_) line_->points[i] = positions[i];
    }
    positions[0] = emitter;
    if (line_ && !line_->points.empty()) line_->points[0] = emitter;
}

void LineRenderSmoke::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("currentNumberOfPoints", &LineRenderSmoke::currentNumberOfPoints, false);
    e.Field("allPointsAdded", &LineRenderSmoke::allPointsAdded, false);
    e.Field("numberOfPoints", &LineRenderSmoke::numberOfPoints);
}
