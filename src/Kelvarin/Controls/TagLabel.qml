import QtQuick
import QtQuick.Controls
import Kelvarin

// A short state word on a coloured tag. A solid tag is filled with its tone and shows white
// text; otherwise the tone tints the tag and colours the text. The colour classes `green` and
// `grey` override the tone in that order, so with both set the tag is grey.
Label {
    id: control

    enum Tone { Pink, Gary, Green }

    property bool solid: false
    property int tone: TagLabel.Tone.Pink
    property bool green: false
    property bool grey: false
    readonly property color toneColor: grey ? Theme.tagGrey
                                       : green || tone === TagLabel.Tone.Green ? Theme.tagGreen
                                       : tone === TagLabel.Tone.Gary ? Theme.tagGary : Theme.tagPink

    leftPadding: 6
    rightPadding: 6
    topPadding: 2
    bottomPadding: 2
    color: solid ? Theme.solidButtonForeground : toneColor
    background: Rectangle {
        radius: Theme.tagRadius
        color: control.solid ? control.toneColor : Qt.rgba(control.toneColor.r, control.toneColor.g, control.toneColor.b, 0.15)
    }
}
