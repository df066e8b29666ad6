import QtQuick
import Kelvarin

// The tag of a device controller's state word: grey while the controller is off, pink while it
// reports a fault, green in every other state.
TagLabel {
    // The state word of the controller's latest status packet.
    property int statusWord: 0

    // The two controller states the tag tells apart.
    readonly property int stateOff: 0
    readonly property int stateFault: 11

    solid: true
    tone: TagLabel.Tone.Pink
    green: statusWord !== stateFault
    grey: statusWord === stateOff
    padding: 4
}
