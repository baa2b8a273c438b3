#pragma once
// The kind of a garage buy panel, which picks its price.

enum class eBuyType { SDD = 0, SHD = 1, LIVERY = 2, BUMPER = 3, VELG = 4, KLAKSON = 5, STROBO = 6 };
