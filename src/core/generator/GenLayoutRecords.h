#pragma once

#include "GenEnums.h"
#include "GenStyle.h"

// The layout engine's view of the last row marker: the kind of the current marker, or the kind of
// the last marker seen when the current control is not one.
struct RowType {
    GenControlType type = GenControlType::row;
    bool isRowMarker = false;
};

enum class StickSide { internal, external };

struct StickCorners {
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;

    friend bool operator==(const StickCorners &, const StickCorners &) = default;
};

struct StickSides {
    StickSide top = StickSide::internal;
    StickSide right = StickSide::internal;
    StickSide bottom = StickSide::internal;
    StickSide left = StickSide::internal;

    friend bool operator==(const StickSides &, const StickSides &) = default;
};

// How one control sits in a framed group of rows.
struct Stick {
    bool inStick = false;
    bool isTop = false;
    bool isBottom = false;
    bool inRow = false;
    bool isRowStart = false;
    bool isRowEnd = false;
    bool isTopRow = false;
    bool isBottomRow = false;
    StickCorners borderRadius;
    StickSides border;

    static constexpr double kInternalWidth = 0.5;
    static constexpr double kExternalWidth = 2;
    static constexpr GenColor kSideColor = 0xFFDCDCDC;
    static constexpr double kRadius = 11;

    // A control outside every stick: no flags, all corners rounded, all sides internal.
    static Stick none() {
        Stick s;
        s.borderRadius = {kRadius, kRadius, kRadius, kRadius};
        return s;
    }

    friend bool operator==(const Stick &, const Stick &) = default;
};
