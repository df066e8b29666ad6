pragma Singleton
import QtQuick

// The line glyphs of the curve editor's tool bars and the track rows, as SVG paths in a
// 16 × 16 box (ToolIcon draws them).
QtObject {
    readonly property string close: "M3,3 L13,13 M13,3 L3,13"
    // A triangle pointing right against a bar; turned to point up or down.
    readonly property string skip: "M3,3 L11,8 L3,13 Z M13,3 L13,13"
    readonly property string undo: "M5,2 L2,5 L5,8 M2,5 L10,5 Q14,5 14,9.5 Q14,14 10,14 L6,14"
    readonly property string redo: "M11,2 L14,5 L11,8 M14,5 L6,5 Q2,5 2,9.5 Q2,14 6,14 L10,14"
    readonly property string pin: "M8,15 L8,10 M3.5,10 L12.5,10 L10.5,7 L10.5,2 L5.5,2 L5.5,7 Z"
    readonly property string previousMark: "M3,3 L3,13 M13,3 L5,8 L13,13 Z"
    readonly property string nextMark: "M3,3 L11,8 L3,13 Z M13,3 L13,13"
    readonly property string magnet: "M3,2 L3,9 Q3,14 8,14 Q13,14 13,9 L13,2 L10,2 L10,9 Q10,11 8,11 Q6,11 6,9 L6,2 Z M3,5 L6,5 M10,5 L13,5"
    readonly property string grid: "M2,2 L14,2 L14,14 L2,14 Z M6,2 L6,14 M10,2 L10,14 M2,6 L14,6 M2,10 L14,10"
    readonly property string insertDelay: "M2,7 L2,14 L5,14 M14,7 L14,14 L11,14 M8,1 L8,12 M5,9 L8,12 L11,9"
    readonly property string horizontalDoubleArrow: "M1,8 L15,8 M4,5 L1,8 L4,11 M12,5 L15,8 L12,11"
    readonly property string sineWave: "M1,8 Q4.5,-1 8,8 Q11.5,17 15,8"
    readonly property string percent: "M2.5,4 A1.5,1.5 0 1,0 5.5,4 A1.5,1.5 0 1,0 2.5,4 M10.5,12 A1.5,1.5 0 1,0 13.5,12 A1.5,1.5 0 1,0 10.5,12 M13,3 L3,13"
    readonly property string offsetY: "M6,1 L6,15 M3,4 L6,1 L9,4 M3,12 L6,15 L9,12 M11,8 L15,8"
    // Two opposed arrows; turned by 90 degrees on the tool bar.
    readonly property string opposedArrows: "M1,5 L13,5 M10,2 L13,5 L10,8 M15,11 L3,11 M6,8 L3,11 L6,14"
    readonly property string layers: "M8,2 L15,5.5 L8,9 L1,5.5 Z M1,8.5 L8,12 L15,8.5 M1,11.5 L8,15 L15,11.5"
    readonly property string formula: "M12,2 Q9,1.5 8.5,5 L7.5,11.5 Q7,15 4,14 M5,7 L11,7"
    // Mirrored top to bottom on the tool bar.
    readonly property string eraser: "M2,11 L8,5 L13,10 L9,14 L5,14 Z M5,8 L10,13 M9,14 L15,14"
    readonly property string wasteBin: "M2,4 L14,4 M6,4 L6,2 L10,2 L10,4 M3.5,4 L4.5,15 L11.5,15 L12.5,4 M6.5,7 L6.5,12 M9.5,7 L9.5,12"
    readonly property string scissors: "M2.5,13 A2,2 0 1,0 6.5,13 A2,2 0 1,0 2.5,13 M9.5,13 A2,2 0 1,0 13.5,13 A2,2 0 1,0 9.5,13 M5.5,11.3 L11.5,1.5 M10.5,11.3 L4.5,1.5"
    readonly property string copy: "M5,1 L14,1 L14,11 L5,11 Z M2,4 L2,15 L11,15"
    readonly property string clipboard: "M3,3 L13,3 L13,15 L3,15 Z M6,1 L10,1 L10,4 L6,4 Z M5.5,8 L10.5,8 M5.5,11 L10.5,11"
    readonly property string bookmarkCards: "M2,4 L10,4 L10,15 L6,12 L2,15 Z M5,1 L14,1 L14,12"
    readonly property string smoothBand: "M1,6 Q4.5,1.5 8,6 Q11.5,10.5 15,6 M1,10.5 Q4.5,6 8,10.5 Q11.5,15 15,10.5"
    // Four arrows from the centre towards the corners.
    readonly property string expand: "M6,6 L2,2 M2,6 L2,2 L6,2 M10,6 L14,2 M10,2 L14,2 L14,6 M6,10 L2,14 M2,10 L2,14 L6,14 M10,10 L14,14 M14,10 L14,14 L10,14"
}
