import QtQuick
import QtQuick.Layouts
import Kelvarin

// One output of the I/O box: a neutral tag that turns green while the output is on.
TagLabel {
    Layout.preferredWidth: 40
    horizontalAlignment: Text.AlignHCenter
    solid: true
    tone: TagLabel.Tone.Gary
    padding: 4
}
