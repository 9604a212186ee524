#pragma once
// The publisher SDK stand-in under the names the game uses.
#include "engine/sdk/adverts.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/purchases.h"
#include "engine/sdk/sdk_runtime.h"

namespace Brannic = engine::sdk;
