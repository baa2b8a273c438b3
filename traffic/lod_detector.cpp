/*
 * Raises the exit event on each enable, passing its own object.
 */
#include "traffic/lod_detector.h"

void LODDetector::OnEnable() {
    OnPlayerExit.InvokeFrom(&go());
}
