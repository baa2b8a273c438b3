#pragma once
// Which garage list an outline element belongs to.

enum class eGroupOutline {
    NONE = 0,
    LIVERY = 1,
    VELG = 2,
    KLAKSON = 3,
    PARUMBA = 4,
    FBUMPER = 5,
    RBUMPER = 6,
    STROBO = 7
};
