#pragma once
// The engine seam: scene objects, components, the frame loop, routines, events, scenes, widgets,
// render data and the settings store.

#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/input.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/registry.h"
#include "platform/engine/render_data.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/settings.h"
#include "platform/engine/static_state.h"
#include "platform/engine/types.h"
#include "platform/engine/widgets.h"
#include "platform/engine/world.h"
