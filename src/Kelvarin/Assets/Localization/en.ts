<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Kept by hand, not by lupdate: the code looks most keys up from variables. Line feeds and
     trailing spaces inside a translation are part of the text. -->
<TS version="2.1" language="en">
<context>
    <name>Kelvarin</name>
    <message id="LangRes_Menu_File">
        <source>_File</source>
        <translation>_File</translation>
    </message>
    <message id="LangRes_Menu_NewProject">
        <source>_New Project...</source>
        <translation>_New Project...</translation>
    </message>
    <message id="LangRes_Menu_OpenProject">
        <source>Open Project...</source>
        <translation>Open Project...</translation>
    </message>
    <message id="LangRes_Menu_Save">
        <source>Save...</source>
        <translation>Save...</translation>
    </message>
    <message id="LangRes_Menu_SaveAs">
        <source>Save As...</source>
        <translation>Save As...</translation>
    </message>
    <message id="LangRes_Menu_ImportCsv">
        <source>Import CSV...</source>
        <translation>Import CSV...</translation>
    </message>
    <message id="LangRes_Menu_ImportIoScript">
        <source>Import IO Script...</source>
        <translation>Import IO Script...</translation>
    </message>
    <message id="LangRes_Menu_ExportCsv">
        <source>Export To CSV...</source>
        <translation>Export To CSV...</translation>
    </message>
    <message id="LangRes_Menu_ExportQzv">
        <source>Export To Orvane Pose Script File...</source>
        <translation>Export To Orvane Pose Script File...</translation>
    </message>
    <message id="LangRes_Menu_Exit">
        <source>_Exit</source>
        <translation>_Exit</translation>
    </message>
    <message id="LangRes_Menu_RecentProjects">
        <source>Open Recent</source>
        <translation>Open Recent</translation>
    </message>
    <message id="LangRes_Menu_ClearRecent">
        <source>Clear Recent List</source>
        <translation>Clear Recent List</translation>
    </message>
    <message id="LangRes_Menu_Project">
        <source>_Project</source>
        <translation>_Project</translation>
    </message>
    <message id="LangRes_Menu_ProjectProperties">
        <source>Project Properties...</source>
        <translation>Project Properties...</translation>
    </message>
    <message id="LangRes_Menu_PrevMark">
        <source>Previous Mark</source>
        <translation>Previous Mark</translation>
    </message>
    <message id="LangRes_Menu_NextMark">
        <source>Next Mark</source>
        <translation>Next Mark</translation>
    </message>
    <message id="LangRes_Menu_MarkList">
        <source>Mark List...</source>
        <translation>Mark List...</translation>
    </message>
    <message id="LangRes_Menu_LoopStart">
        <source>Set Loop Start</source>
        <translation>Set Loop Start</translation>
    </message>
    <message id="LangRes_Menu_LoopEnd">
        <source>Set Loop End</source>
        <translation>Set Loop End</translation>
    </message>
    <message id="LangRes_Menu_LoopClear">
        <source>Clear Loop</source>
        <translation>Clear Loop</translation>
    </message>
    <message id="LangRes_Menu_Tools">
        <source>_Tools</source>
        <translation>_Tools</translation>
    </message>
    <message id="LangRes_Menu_KinematicCheck">
        <source>Kinematic Limit Check</source>
        <translation>Kinematic Limit Check</translation>
    </message>
    <message id="LangRes_Menu_FixKinematicWarnings">
        <source>Fix Kinematic Warnings (Limit Shaping)...</source>
        <translation>Fix Kinematic Warnings (Limit Shaping)...</translation>
    </message>
    <message id="LangRes_Menu_Language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="LangRes_Menu_LangAuto">
        <source>Follow System</source>
        <translation>Follow System</translation>
    </message>
    <message id="LangRes_Menu_LangEn">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="LangRes_Menu_LangZhCN">
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message id="LangRes_Menu_Help">
        <source>_Help</source>
        <translation>_Help</translation>
    </message>
    <message id="LangRes_Menu_UserManual">
        <source>User Manual...</source>
        <translation>User Manual...</translation>
    </message>
    <message id="LangRes_Menu_Website">
        <source>Website...</source>
        <translation>Website...</translation>
    </message>
    <message id="LangRes_Menu_Log">
        <source>Log...</source>
        <translation>Log...</translation>
    </message>
    <message id="LangRes_Menu_About">
        <source>_About...</source>
        <translation>_About...</translation>
    </message>
    <message id="LangRes_Menu_GenerateScreenshots">
        <source>Generate Manual Screenshots (dev)</source>
        <translation>Generate Manual Screenshots (dev)</translation>
    </message>
    <message id="LangRes_Menu_DeleteControlPoint">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="LangRes_Msg_RecentMissing">
        <source>{0} no longer exists; removed from the recent list.</source>
        <translation>{0} no longer exists; removed from the recent list.</translation>
    </message>
    <message id="LangRes_Msg_Recover">
        <source>The program did not exit normally last time. An automatic backup of "{0}" from {1} was found. Recover it?</source>
        <translation>The program did not exit normally last time. An automatic backup of &quot;{0}&quot; from {1} was found. Recover it?</translation>
    </message>
    <message id="LangRes_Msg_LimitShapeConfirm">
        <source>{0} data track(s) will be shaped to the velocity / acceleration limits in Project Properties: segments over the limits are flattened to within them, all other samples stay unchanged. Tracks in control-point mode are converted to direct mode. This can be undone.</source>
        <translation>{0} data track(s) will be shaped to the velocity / acceleration limits in Project Properties: segments over the limits are flattened to within them, all other samples stay unchanged. Tracks in control-point mode are converted to direct mode. This can be undone.</translation>
    </message>
    <message id="LangRes_Msg_LimitShapeNoLimits">
        <source>No velocity / acceleration limit is set in Project Properties; there is nothing to shape.</source>
        <translation>No velocity / acceleration limit is set in Project Properties; there is nothing to shape.</translation>
    </message>
    <message id="LangRes_Msg_LimitShapeDone">
        <source>{0} data track(s) shaped.</source>
        <translation>{0} data track(s) shaped.</translation>
    </message>
    <message id="LangRes_Msg_LimitShapeNothing">
        <source>All data tracks are already within the limits.</source>
        <translation>All data tracks are already within the limits.</translation>
    </message>
    <message id="LangRes_Msg_ReadTurntableFailed">
        <source>Failed to read turntable parameters: {0}</source>
        <translation>Failed to read turntable parameters: {0}</translation>
    </message>
    <message id="LangRes_Msg_ConnNoController">
        <source>No motion controller was selected to connect to, Select a motion controller to connect please.</source>
        <translation>No motion controller was selected to connect to, Select a motion controller to connect please.</translation>
    </message>
    <message id="LangRes_Msg_ConnNoIpv4">
        <source>IPv4 protocol is missing.</source>
        <translation>IPv4 protocol is missing.</translation>
    </message>
    <message id="LangRes_Msg_ConnIpMismatch">
        <source>The IP address of this computer does not match the setting value of the motion controller. {r}Please change the IP address of this computer from "{0}" to "{1}" and try again.</source>
        <translation>The IP address of this computer does not match the setting value of the motion controller. {r}Please change the IP address of this computer from &quot;{0}&quot; to &quot;{1}&quot; and try again.</translation>
    </message>
    <message id="LangRes_Msg_ConnNetworkGone">
        <source>The network connection "{0}" does not exist.</source>
        <translation>The network connection &quot;{0}&quot; does not exist.</translation>
    </message>
    <message id="LangRes_Msg_CsvPickFailed">
        <source>Pick CSV file failed.</source>
        <translation>Pick CSV file failed.</translation>
    </message>
    <message id="LangRes_Msg_CsvInvalidFile">
        <source>Invalid CSV file. {0}</source>
        <translation>Invalid CSV file. {0}</translation>
    </message>
    <message id="LangRes_Msg_UnsavedOnExit">
        <source>You have unsaved changes. Do you want to save before exiting?</source>
        <translation>You have unsaved changes. Do you want to save before exiting?</translation>
    </message>
    <message id="LangRes_Msg_UnsavedOnOpen">
        <source>Save changes before opening another project?</source>
        <translation>Save changes before opening another project?</translation>
    </message>
    <message id="LangRes_Msg_UnsavedOnNew">
        <source>Save changes before creating a new project?</source>
        <translation>Save changes before creating a new project?</translation>
    </message>
    <message id="LangRes_Msg_IoInvalidColumns">
        <source>Line:{0} Please ensure each line contains exactly 3 columns separated by commas.</source>
        <translation>Line:{0} Please ensure each line contains exactly 3 columns separated by commas.</translation>
    </message>
    <message id="LangRes_Msg_IoInvalidTime">
        <source>Line:{0} Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36).</source>
        <translation>Line:{0} Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36).</translation>
    </message>
    <message id="LangRes_Msg_IoInvalidSwitchIndex">
        <source>Line:{0} Invalid Switch Index: Value must be an integer between 0 and 3.</source>
        <translation>Line:{0} Invalid Switch Index: Value must be an integer between 0 and 3.</translation>
    </message>
    <message id="LangRes_Msg_IoInvalidSwitchState">
        <source>Line:{0} Invalid Switch State: Value must be 0 or 1.</source>
        <translation>Line:{0} Invalid Switch State: Value must be 0 or 1.</translation>
    </message>
    <message id="LangRes_Msg_CsvRequired">
        <source>CSV file is required.</source>
        <translation>CSV file is required.</translation>
    </message>
    <message id="LangRes_Msg_CsvNotExists">
        <source>File does not exist: {0}</source>
        <translation>File does not exist: {0}</translation>
    </message>
    <message id="LangRes_Msg_CsvNoValidScript">
        <source>No valid script file selected.</source>
        <translation>No valid script file selected.</translation>
    </message>
    <message id="LangRes_Msg_CsvNoTrackSelected">
        <source>Please select at least one data track.</source>
        <translation>Please select at least one data track.</translation>
    </message>
    <message id="LangRes_Msg_CsvMotionModeMismatch">
        <source>The current project's Motion Mode is {0}, while the script to be imported has a Motion Mode of {1}. Conversion is required.
Conversion can only be performed when the Motion Platform is connected.
Please open the Devices sidebar, connect the Motion Platform, and try again.</source>
        <translation>The current project's Motion Mode is {0}, while the script to be imported has a Motion Mode of {1}. Conversion is required.
Conversion can only be performed when the Motion Platform is connected.
Please open the Devices sidebar, connect the Motion Platform, and try again.</translation>
    </message>
    <message id="LangRes_Msg_TimeLengthRequired">
        <source>Script time length is required.</source>
        <translation>Script time length is required.</translation>
    </message>
    <message id="LangRes_Msg_DuplicateFunction">
        <source>Function cannot be repeated: {0}.</source>
        <translation>Function cannot be repeated: {0}.</translation>
    </message>
    <message id="LangRes_Msg_ProjectOpenFailed">
        <source>Project opening failed.</source>
        <translation>Project opening failed.</translation>
    </message>
    <message id="LangRes_Msg_NewerProjectSchema">
        <source>This project was saved by a newer version (format v{0}, app {1}); content specific to that version may not load.</source>
        <translation>This project was saved by a newer version (format v{0}, app {1}); content specific to that version may not load.</translation>
    </message>
    <message id="LangRes_Msg_ProjectSaved">
        <source>Project saved.</source>
        <translation>Project saved.</translation>
    </message>
    <message id="LangRes_Msg_ScriptExported">
        <source>Script exported.</source>
        <translation>Script exported.</translation>
    </message>
    <message id="LangRes_Msg_QzvFileSaved">
        <source>Orvane pose script file saved.</source>
        <translation>Orvane pose script file saved.</translation>
    </message>
    <message id="LangRes_Msg_QzvxDensified">
        <source>Tracks with Bezier handles were exported as dense points: {0}</source>
        <translation>Tracks with Bezier handles were exported as dense points: {0}</translation>
    </message>
    <message id="LangRes_Msg_IoScriptItemsOutOfRange">
        <source>{0} IO script item(s) were skipped because their time is out of the track length.</source>
        <translation>{0} IO script item(s) were skipped because their time is out of the track length.</translation>
    </message>
    <message id="LangRes_Msg_CopyFailed">
        <source>Copy failed.</source>
        <translation>Copy failed.</translation>
    </message>
    <message id="LangRes_Dlg_Recover">
        <source>Recover Unsaved Work</source>
        <translation>Recover Unsaved Work</translation>
    </message>
    <message id="LangRes_Dlg_MarkList">
        <source>Mark List</source>
        <translation>Mark List</translation>
    </message>
    <message id="LangRes_Dlg_LimitShape">
        <source>Limit Shaping</source>
        <translation>Limit Shaping</translation>
    </message>
    <message id="LangRes_Dlg_Loading">
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="LangRes_Dlg_About">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="LangRes_Dlg_ConnFailed">
        <source>Connection Failed</source>
        <translation>Connection Failed</translation>
    </message>
    <message id="LangRes_Dlg_UnableToConnect">
        <source>Unable To Connect</source>
        <translation>Unable To Connect</translation>
    </message>
    <message id="LangRes_Dlg_InsertDelay">
        <source>Insert Delay</source>
        <translation>Insert Delay</translation>
    </message>
    <message id="LangRes_Dlg_AmpScaling">
        <source>Amplitude Scaling</source>
        <translation>Amplitude Scaling</translation>
    </message>
    <message id="LangRes_Dlg_OffsetY">
        <source>Y Offset</source>
        <translation>Y Offset</translation>
    </message>
    <message id="LangRes_Dlg_Smooth">
        <source>Smooth / Filter</source>
        <translation>Smooth / Filter</translation>
    </message>
    <message id="LangRes_Dlg_TimeScale">
        <source>Time Stretch / Compress</source>
        <translation>Time Stretch / Compress</translation>
    </message>
    <message id="LangRes_Dlg_Waveform">
        <source>Generate Waveform</source>
        <translation>Generate Waveform</translation>
    </message>
    <message id="LangRes_Dlg_ClipLibrary">
        <source>Clip Library</source>
        <translation>Clip Library</translation>
    </message>
    <message id="LangRes_Dlg_TrackMath">
        <source>Track Math</source>
        <translation>Track Math</translation>
    </message>
    <message id="LangRes_Dlg_Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="LangRes_Dlg_SwitchDirectMode">
        <source>Switch To Direct Mode</source>
        <translation>Switch To Direct Mode</translation>
    </message>
    <message id="LangRes_Dlg_Ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="LangRes_Dlg_Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="LangRes_Dlg_Insert">
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message id="LangRes_Dlg_Import">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="LangRes_Dlg_UnsavedChanges">
        <source>Unsaved Changes</source>
        <translation>Unsaved Changes</translation>
    </message>
    <message id="LangRes_Dlg_SaveAndX">
        <source>Save &amp; {0}</source>
        <translation>Save &amp; {0}</translation>
    </message>
    <message id="LangRes_Dlg_DontSaveAndX">
        <source>Don't Save &amp; {0}</source>
        <translation>Don't Save &amp; {0}</translation>
    </message>
    <message id="LangRes_Dlg_PickReferenceVideo">
        <source>Reference Video</source>
        <translation>Reference Video</translation>
    </message>
    <message id="LangRes_Dlg_OpenProject">
        <source>Open Project</source>
        <translation>Open Project</translation>
    </message>
    <message id="LangRes_Dlg_SaveProjectAs">
        <source>Save Project As</source>
        <translation>Save Project As</translation>
    </message>
    <message id="LangRes_Dlg_PickCsvFile">
        <source>Pick CSV File</source>
        <translation>Pick CSV File</translation>
    </message>
    <message id="LangRes_Dlg_ExportToCsv">
        <source>Export To CSV</source>
        <translation>Export To CSV</translation>
    </message>
    <message id="LangRes_Dlg_ExportToQzv">
        <source>Export To Orvane Pose Script File</source>
        <translation>Export To Orvane Pose Script File</translation>
    </message>
    <message id="LangRes_Dlg_ImportCsv">
        <source>Import CSV</source>
        <translation>Import CSV</translation>
    </message>
    <message id="LangRes_Dlg_ImportIoScript">
        <source>Import IO Script</source>
        <translation>Import IO Script</translation>
    </message>
    <message id="LangRes_Dlg_NewProject">
        <source>New Project</source>
        <translation>New Project</translation>
    </message>
    <message id="LangRes_Dlg_ProjectProperties">
        <source>Project Properties</source>
        <translation>Project Properties</translation>
    </message>
    <message id="LangRes_Dlg_Simplify">
        <source>Convert to Control Points</source>
        <translation>Convert to Control Points</translation>
    </message>
    <message id="LangRes_Recover_Yes">
        <source>Recover</source>
        <translation>Recover</translation>
    </message>
    <message id="LangRes_Recover_No">
        <source>Discard Backup</source>
        <translation>Discard Backup</translation>
    </message>
    <message id="LangRes_Recover_UnnamedProject">
        <source>Unnamed Project</source>
        <translation>Unnamed Project</translation>
    </message>
    <message id="LangRes_MarkList_Goto">
        <source>Go To</source>
        <translation>Go To</translation>
    </message>
    <message id="LangRes_MarkList_Delete">
        <source>Delete Selected Mark</source>
        <translation>Delete Selected Mark</translation>
    </message>
    <message id="LangRes_MarkList_Hint">
        <source>Click a row's title box or colour to select that mark; title and colour can be edited in place (undoable). Then click "Go To" to move the time cursor there. After closing, [ / ] in the main window jump to the previous / next mark directly.</source>
        <translation>Click a row's title box or colour to select that mark; title and colour can be edited in place (undoable). Then click &quot;Go To&quot; to move the time cursor there. After closing, [ / ] in the main window jump to the previous / next mark directly.</translation>
    </message>
    <message id="LangRes_MarkList_ColorPrimary">
        <source>Primary</source>
        <translation>Primary</translation>
    </message>
    <message id="LangRes_MarkList_ColorSecondary">
        <source>Secondary</source>
        <translation>Secondary</translation>
    </message>
    <message id="LangRes_MarkList_ColorTertiary">
        <source>Tertiary</source>
        <translation>Tertiary</translation>
    </message>
    <message id="LangRes_MarkList_ColorInformation">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="LangRes_MarkList_ColorSuccess">
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message id="LangRes_MarkList_ColorWarning">
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message id="LangRes_MarkList_ColorDanger">
        <source>Danger</source>
        <translation>Danger</translation>
    </message>
    <message id="LangRes_Tip_Back">
        <source>Back(Ctrl+Backspace)</source>
        <translation>Back(Ctrl+Backspace)</translation>
    </message>
    <message id="LangRes_Tip_PrevTrack">
        <source>Previous(PageUp)</source>
        <translation>Previous(PageUp)</translation>
    </message>
    <message id="LangRes_Tip_NextTrack">
        <source>Next(PageDown)</source>
        <translation>Next(PageDown)</translation>
    </message>
    <message id="LangRes_Tip_Undo">
        <source>Undo(Ctrl+Z)</source>
        <translation>Undo(Ctrl+Z)</translation>
    </message>
    <message id="LangRes_Tip_Redo">
        <source>Redo(Ctrl+Y)</source>
        <translation>Redo(Ctrl+Y)</translation>
    </message>
    <message id="LangRes_Tip_AddMark">
        <source>Mark(Ctrl+M)</source>
        <translation>Mark(Ctrl+M)</translation>
    </message>
    <message id="LangRes_Tip_PrevMark">
        <source>Previous mark [</source>
        <translation>Previous mark [</translation>
    </message>
    <message id="LangRes_Tip_NextMark">
        <source>Next mark ]</source>
        <translation>Next mark ]</translation>
    </message>
    <message id="LangRes_Tip_Grid">
        <source>Grid(Ctrl+G)</source>
        <translation>Grid(Ctrl+G)</translation>
    </message>
    <message id="LangRes_Tip_SnapToMarks">
        <source>Snap to marks (Ctrl+Shift+G): a dragged control point snaps to a nearby mark's time</source>
        <translation>Snap to marks (Ctrl+Shift+G): a dragged control point snaps to a nearby mark's time</translation>
    </message>
    <message id="LangRes_Tip_InsertDelay">
        <source>Insert Delay (Ctrl+D)</source>
        <translation>Insert Delay (Ctrl+D)</translation>
    </message>
    <message id="LangRes_Tip_TimeScale">
        <source>Time Stretch / Compress (Ctrl+T)</source>
        <translation>Time Stretch / Compress (Ctrl+T)</translation>
    </message>
    <message id="LangRes_Tip_Waveform">
        <source>Generate Waveform (Ctrl+Shift+W)</source>
        <translation>Generate Waveform (Ctrl+Shift+W)</translation>
    </message>
    <message id="LangRes_Tip_ClipLibrary">
        <source>Clip Library (Ctrl+L)</source>
        <translation>Clip Library (Ctrl+L)</translation>
    </message>
    <message id="LangRes_Tip_AmpScaling">
        <source>Amplitude Scaling (Ctrl+Shift+A)</source>
        <translation>Amplitude Scaling (Ctrl+Shift+A)</translation>
    </message>
    <message id="LangRes_Tip_OffsetY">
        <source>Y Offset (Ctrl+Shift+Y)</source>
        <translation>Y Offset (Ctrl+Shift+Y)</translation>
    </message>
    <message id="LangRes_Tip_Smooth">
        <source>Smooth / Filter (Ctrl+F)</source>
        <translation>Smooth / Filter (Ctrl+F)</translation>
    </message>
    <message id="LangRes_Tip_DialogHelp">
        <source>Help: open the matching section of the user manual</source>
        <translation>Help: open the matching section of the user manual</translation>
    </message>
    <message id="LangRes_Tip_InvertY">
        <source>Invert the vertical display (Ctrl+I; view only, playback / export data unchanged)</source>
        <translation>Invert the vertical display (Ctrl+I; view only, playback / export data unchanged)</translation>
    </message>
    <message id="LangRes_Tip_Overlay">
        <source>Overlay other data tracks</source>
        <translation>Overlay other data tracks</translation>
    </message>
    <message id="LangRes_Tip_TrackMath">
        <source>Copy from / combine with another track (Ctrl+Shift+T)</source>
        <translation>Copy from / combine with another track (Ctrl+Shift+T)</translation>
    </message>
    <message id="LangRes_Tip_Erase">
        <source>Fill with zero(Ctrl+E)</source>
        <translation>Fill with zero(Ctrl+E)</translation>
    </message>
    <message id="LangRes_Tip_Delete">
        <source>Delete(Delete)</source>
        <translation>Delete(Delete)</translation>
    </message>
    <message id="LangRes_Tip_Easing">
        <source>Fill the selection with an easing curve</source>
        <translation>Fill the selection with an easing curve</translation>
    </message>
    <message id="LangRes_Tip_Cut">
        <source>Cut(Ctrl+X)</source>
        <translation>Cut(Ctrl+X)</translation>
    </message>
    <message id="LangRes_Tip_Copy">
        <source>Copy(Ctrl+C)</source>
        <translation>Copy(Ctrl+C)</translation>
    </message>
    <message id="LangRes_Tip_Paste">
        <source>Paste(Ctrl+V)</source>
        <translation>Paste(Ctrl+V)</translation>
    </message>
    <message id="LangRes_Tip_OverwriteInsert">
        <source>Overwrite/Insert for pasting(Ins)</source>
        <translation>Overwrite/Insert for pasting(Ins)</translation>
    </message>
    <message id="LangRes_Tip_Browse">
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message id="LangRes_Tip_VideoOffset">
        <source>Video time = script time + offset. Positive means the video starts later than the script (script 0 s maps to video 0 s + offset)</source>
        <translation>Video time = script time + offset. Positive means the video starts later than the script (script 0 s maps to video 0 s + offset)</translation>
    </message>
    <message id="LangRes_Tip_Timecode">
        <source>Timecode HH:MM:SS:FF at the video frame rate</source>
        <translation>Timecode HH:MM:SS:FF at the video frame rate</translation>
    </message>
    <message id="LangRes_Tip_Volume">
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message id="LangRes_Tip_BezierHandle">
        <source>Drag to shape the curve (both handles move together). Hold Alt while dragging to move this side independently (pressing Alt mid-drag also works). Right-click to switch Auto / Aligned / Free / Vector.</source>
        <translation>Drag to shape the curve (both handles move together). Hold Alt while dragging to move this side independently (pressing Alt mid-drag also works). Right-click to switch Auto / Aligned / Free / Vector.</translation>
    </message>
    <message id="LangRes_Tip_SwitchToDirect">
        <source>Switch to Direct Mode (Ctrl+Shift+M, undoable)</source>
        <translation>Switch to Direct Mode (Ctrl+Shift+M, undoable)</translation>
    </message>
    <message id="LangRes_Tip_ControlPointsMode">
        <source>Simplify the direct-mode curve into control points (Ctrl+Shift+M, undoable)</source>
        <translation>Simplify the direct-mode curve into control points (Ctrl+Shift+M, undoable)</translation>
    </message>
    <message id="LangRes_Overlay_IncludeInEdit">
        <source>Also apply to the overlaid tracks</source>
        <translation>Also apply to the overlaid tracks</translation>
    </message>
    <message id="LangRes_Easing_Button">
        <source>Easing</source>
        <translation>Easing</translation>
    </message>
    <message id="LangRes_Easing_Linear">
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message id="LangRes_Easing_EaseIn">
        <source>Ease In</source>
        <translation>Ease In</translation>
    </message>
    <message id="LangRes_Easing_EaseOut">
        <source>Ease Out</source>
        <translation>Ease Out</translation>
    </message>
    <message id="LangRes_Easing_EaseInOut">
        <source>Ease In-Out</source>
        <translation>Ease In-Out</translation>
    </message>
    <message id="LangRes_Easing_Smooth">
        <source>Smooth</source>
        <translation>Smooth</translation>
    </message>
    <message id="LangRes_Easing_Elastic">
        <source>Elastic</source>
        <translation>Elastic</translation>
    </message>
    <message id="LangRes_Btn_DirectMode">
        <source>Direct Mode</source>
        <translation>Direct Mode</translation>
    </message>
    <message id="LangRes_Btn_Run">
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message id="LangRes_Btn_Neutral">
        <source>Neutral</source>
        <translation>Neutral</translation>
    </message>
    <message id="LangRes_Btn_Descend">
        <source>Descend</source>
        <translation>Descend</translation>
    </message>
    <message id="LangRes_Btn_ReadFromTurntable">
        <source>Read from Connected Turntable</source>
        <translation>Read from Connected Turntable</translation>
    </message>
    <message id="LangRes_Btn_ReadFromMotionPlatform">
        <source>Read from the connected Motion Platform</source>
        <translation>Read from the connected Motion Platform</translation>
    </message>
    <message id="LangRes_Btn_ControlPointsMode">
        <source>Control Points Mode</source>
        <translation>Control Points Mode</translation>
    </message>
    <message id="LangRes_Label_Devices">
        <source>Devices</source>
        <translation>Devices</translation>
    </message>
    <message id="LangRes_Label_MotionPlatform">
        <source>Motion Platform</source>
        <translation>Motion Platform</translation>
    </message>
    <message id="LangRes_Label_Connect">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="LangRes_Label_ConnectionStatus">
        <source>Connection Status</source>
        <translation>Connection Status</translation>
    </message>
    <message id="LangRes_Label_Status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="LangRes_Label_Data">
        <source>Data</source>
        <translation>Data</translation>
    </message>
    <message id="LangRes_Label_IoStatus">
        <source>IO Status</source>
        <translation>IO Status</translation>
    </message>
    <message id="LangRes_Label_Stroke1">
        <source>Stroke 1</source>
        <translation>Stroke 1</translation>
    </message>
    <message id="LangRes_Label_Stroke2">
        <source>Stroke 2</source>
        <translation>Stroke 2</translation>
    </message>
    <message id="LangRes_Label_Stroke3">
        <source>Stroke 3</source>
        <translation>Stroke 3</translation>
    </message>
    <message id="LangRes_Label_Stroke4">
        <source>Stroke 4</source>
        <translation>Stroke 4</translation>
    </message>
    <message id="LangRes_Label_Stroke5">
        <source>Stroke 5</source>
        <translation>Stroke 5</translation>
    </message>
    <message id="LangRes_Label_Stroke6">
        <source>Stroke 6</source>
        <translation>Stroke 6</translation>
    </message>
    <message id="LangRes_Label_Commands">
        <source>Commands</source>
        <translation>Commands</translation>
    </message>
    <message id="LangRes_Label_Turntable">
        <source>Turntable</source>
        <translation>Turntable</translation>
    </message>
    <message id="LangRes_Label_ExternalIO">
        <source>External IO</source>
        <translation>External IO</translation>
    </message>
    <message id="LangRes_Label_IoScriptPrompt">
        <source>Please enter the IO script:</source>
        <translation>Please enter the IO script:</translation>
    </message>
    <message id="LangRes_Label_CsvFile">
        <source>CSV File:</source>
        <translation>CSV File:</translation>
    </message>
    <message id="LangRes_Label_DataTracks">
        <source>Data Tracks:</source>
        <translation>Data Tracks:</translation>
    </message>
    <message id="LangRes_Label_ReferenceVideo">
        <source>Reference Video:</source>
        <translation>Reference Video:</translation>
    </message>
    <message id="LangRes_Label_Author">
        <source>Author:</source>
        <translation>Author:</translation>
    </message>
    <message id="LangRes_Label_VideoOffset">
        <source>Video offset:</source>
        <translation>Video offset:</translation>
    </message>
    <message id="LangRes_Label_Notes">
        <source>Notes:</source>
        <translation>Notes:</translation>
    </message>
    <message id="LangRes_Label_ScriptTimeLength">
        <source>Script Time Length</source>
        <translation>Script Time Length</translation>
    </message>
    <message id="LangRes_Label_MotionMode">
        <source>Motion Mode:</source>
        <translation>Motion Mode:</translation>
    </message>
    <message id="LangRes_Label_MotionPlatformParams">
        <source>Motion Platform Parameters:</source>
        <translation>Motion Platform Parameters:</translation>
    </message>
    <message id="LangRes_Label_TurntableParams">
        <source>Turntable Parameters (0 = not checked):</source>
        <translation>Turntable Parameters (0 = not checked):</translation>
    </message>
    <message id="LangRes_Connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="LangRes_Disconnected">
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message id="LangRes_Unnamed">
        <source>Unnamed</source>
        <translation>Unnamed</translation>
    </message>
    <message id="LangRes_UnnamedProject">
        <source>Unnamed Project</source>
        <translation>Unnamed Project</translation>
    </message>
    <message id="LangRes_MotionMode_Pose">
        <source>Pose</source>
        <translation>Pose</translation>
    </message>
    <message id="LangRes_MotionMode_StrokePercent">
        <source>Stroke Percent</source>
        <translation>Stroke Percent</translation>
    </message>
    <message id="LangRes_Function_Pitch">
        <source>Pitch</source>
        <translation>Pitch</translation>
    </message>
    <message id="LangRes_Function_Roll">
        <source>Roll</source>
        <translation>Roll</translation>
    </message>
    <message id="LangRes_Function_Yaw">
        <source>Yaw</source>
        <translation>Yaw</translation>
    </message>
    <message id="LangRes_Function_Sway">
        <source>Sway</source>
        <translation>Sway</translation>
    </message>
    <message id="LangRes_Function_Surge">
        <source>Surge</source>
        <translation>Surge</translation>
    </message>
    <message id="LangRes_Function_Heave">
        <source>Heave</source>
        <translation>Heave</translation>
    </message>
    <message id="LangRes_Function_Unset">
        <source>Unset</source>
        <translation>Unset</translation>
    </message>
    <message id="LangRes_Function_Turntable">
        <source>Turntable</source>
        <translation>Turntable</translation>
    </message>
    <message id="LangRes_Function_ExternalIO">
        <source>External IO</source>
        <translation>External IO</translation>
    </message>
    <message id="LangRes_Col_Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="LangRes_Col_Function">
        <source>Function</source>
        <translation>Function</translation>
    </message>
    <message id="LangRes_Col_DataType">
        <source>Data Type</source>
        <translation>Data Type</translation>
    </message>
    <message id="LangRes_Col_CurrentEditMode">
        <source>Current Edit Mode</source>
        <translation>Current Edit Mode</translation>
    </message>
    <message id="LangRes_Col_Import">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="LangRes_Col_Description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="LangRes_Col_Maximum">
        <source>Maximum(° | mm)</source>
        <translation>Maximum(° | mm)</translation>
    </message>
    <message id="LangRes_Col_Minimum">
        <source>Minimum(° | mm)</source>
        <translation>Minimum(° | mm)</translation>
    </message>
    <message id="LangRes_DataType_Float">
        <source>Float</source>
        <translation>Float</translation>
    </message>
    <message id="LangRes_DataType_Bool">
        <source>Bool</source>
        <translation>Bool</translation>
    </message>
    <message id="LangRes_EditMode_ControlPoints">
        <source>Control Points</source>
        <translation>Control Points</translation>
    </message>
    <message id="LangRes_EditMode_Direct">
        <source>Direct</source>
        <translation>Direct</translation>
    </message>
    <message id="LangRes_Handle_Auto">
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message id="LangRes_Handle_Aligned">
        <source>Aligned</source>
        <translation>Aligned</translation>
    </message>
    <message id="LangRes_Handle_Free">
        <source>Free</source>
        <translation>Free</translation>
    </message>
    <message id="LangRes_Handle_Vector">
        <source>Vector (straight)</source>
        <translation>Vector (straight)</translation>
    </message>
    <message id="LangRes_Param_MaxAngVel">
        <source>MaxAngVel</source>
        <translation>MaxAngVel</translation>
    </message>
    <message id="LangRes_Param_MaxAngAcc">
        <source>MaxAngAcc</source>
        <translation>MaxAngAcc</translation>
    </message>
    <message id="LangRes_Param_MaxLinearVel">
        <source>MaxLinearVel</source>
        <translation>MaxLinearVel</translation>
    </message>
    <message id="LangRes_Param_MaxLinearAcc">
        <source>MaxLinearAcc</source>
        <translation>MaxLinearAcc</translation>
    </message>
    <message id="LangRes_Param_MaxStrokeVel">
        <source>MaxStrokeVel</source>
        <translation>MaxStrokeVel</translation>
    </message>
    <message id="LangRes_Param_MaxStrokeAcc">
        <source>MaxStrokeAcc</source>
        <translation>MaxStrokeAcc</translation>
    </message>
    <message id="LangRes_Param_BaseLongSide">
        <source>BaseLongSide</source>
        <translation>BaseLongSide</translation>
    </message>
    <message id="LangRes_Param_BaseShortSide">
        <source>BaseShortSide</source>
        <translation>BaseShortSide</translation>
    </message>
    <message id="LangRes_Param_MotionLongSide">
        <source>MotionLongSide</source>
        <translation>MotionLongSide</translation>
    </message>
    <message id="LangRes_Param_MotionShortSide">
        <source>MotionShortSide</source>
        <translation>MotionShortSide</translation>
    </message>
    <message id="LangRes_Param_ActuatorShortest">
        <source>ActuatorShortest</source>
        <translation>ActuatorShortest</translation>
    </message>
    <message id="LangRes_Param_ActuatorLongest">
        <source>ActuatorLongest</source>
        <translation>ActuatorLongest</translation>
    </message>
    <message id="LangRes_Param_Torque">
        <source>Torque</source>
        <translation>Torque</translation>
    </message>
    <message id="LangRes_IoScript_Sample">
        <source>//Each line of data contains 3 columns, using comma separation.
//Column 1 is time in the format: hours:minutes:seconds.milliseconds;
//Column 2 is the switch index with value range 0-3 corresponding to Y1-Y4;
//Column 3 is the switch state: 0=off, 1=on
00:00:01.36,0,1 
00:00:04.00,0,0 
00:00:06.00,0,1 
00:00:08.00,0,0 
00:00:10.00,0,1 

//Remark 
00:00:02.00,1,1 
00:00:04.00,1,0 
00:00:06.00,1,1 
00:00:08.00,1,0 
00:00:10.00,1,1</source>
        <translation>//Each line of data contains 3 columns, using comma separation.
//Column 1 is time in the format: hours:minutes:seconds.milliseconds;
//Column 2 is the switch index with value range 0-3 corresponding to Y1-Y4;
//Column 3 is the switch state: 0=off, 1=on
00:00:01.36,0,1 
00:00:04.00,0,0 
00:00:06.00,0,1 
00:00:08.00,0,0 
00:00:10.00,0,1 

//Remark 
00:00:02.00,1,1 
00:00:04.00,1,0 
00:00:06.00,1,1 
00:00:08.00,1,0 
00:00:10.00,1,1</translation>
    </message>
    <message id="LangRes_Warn_IrreverseHeader">
        <source>Please note</source>
        <translation>Please note</translation>
    </message>
    <message id="LangRes_Warn_ImportCsvContent">
        <source>Importing data into a Float data track changes its edit mode to "Direct Mode"; the track's existing control points are replaced by the imported data. 
Afterwards you can return to Control Points mode with the "Control Points Mode" toolbar button (curve simplification).</source>
        <translation>Importing data into a Float data track changes its edit mode to &quot;Direct Mode&quot;; the track's existing control points are replaced by the imported data. 
Afterwards you can return to Control Points mode with the &quot;Control Points Mode&quot; toolbar button (curve simplification).</translation>
    </message>
    <message id="LangRes_Warn_SwitchToDirectContent">
        <source>You are about to switch from "Control Points mode" to "Direct mode". 
You can return to Control Points mode with Undo or the "Control Points Mode" toolbar button (curve simplification), but simplification loses some detail. 
Do you want to continue?</source>
        <translation>You are about to switch from &quot;Control Points mode&quot; to &quot;Direct mode&quot;. 
You can return to Control Points mode with Undo or the &quot;Control Points Mode&quot; toolbar button (curve simplification), but simplification loses some detail. 
Do you want to continue?</translation>
    </message>
    <message id="LangRes_Smooth_Kind">
        <source>Method:</source>
        <translation>Method:</translation>
    </message>
    <message id="LangRes_Smooth_Butterworth">
        <source>Butterworth low-pass</source>
        <translation>Butterworth low-pass</translation>
    </message>
    <message id="LangRes_Smooth_MovingAverage">
        <source>Moving average</source>
        <translation>Moving average</translation>
    </message>
    <message id="LangRes_Smooth_Cutoff">
        <source>Cutoff (Hz):</source>
        <translation>Cutoff (Hz):</translation>
    </message>
    <message id="LangRes_Smooth_Window">
        <source>Window (samples):</source>
        <translation>Window (samples):</translation>
    </message>
    <message id="LangRes_TrackMath_Source">
        <source>Source track:</source>
        <translation>Source track:</translation>
    </message>
    <message id="LangRes_TrackMath_Operation">
        <source>Operation:</source>
        <translation>Operation:</translation>
    </message>
    <message id="LangRes_TrackMath_Copy">
        <source>Copy: this = source</source>
        <translation>Copy: this = source</translation>
    </message>
    <message id="LangRes_TrackMath_Add">
        <source>Add: this = this + k × source</source>
        <translation>Add: this = this + k × source</translation>
    </message>
    <message id="LangRes_TrackMath_Scale">
        <source>Scaled copy: this = k × source</source>
        <translation>Scaled copy: this = k × source</translation>
    </message>
    <message id="LangRes_TrackMath_Factor">
        <source>k:</source>
        <translation>k:</translation>
    </message>
    <message id="LangRes_TrackMath_ResultNote">
        <source>The result is computed sample by sample and leaves this track in Direct Mode; use the Control Points Mode button afterwards to simplify it back.</source>
        <translation>The result is computed sample by sample and leaves this track in Direct Mode; use the Control Points Mode button afterwards to simplify it back.</translation>
    </message>
    <message id="LangRes_ClipLibrary_Paste">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="LangRes_ClipLibrary_Save">
        <source>Save Selection</source>
        <translation>Save Selection</translation>
    </message>
    <message id="LangRes_ClipLibrary_Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="LangRes_ClipLibrary_NameWatermark">
        <source>New clip name</source>
        <translation>New clip name</translation>
    </message>
    <message id="LangRes_ClipLibrary_ModeMismatch">
        <source>This clip was saved from the other editing mode and cannot be pasted into this track.</source>
        <translation>This clip was saved from the other editing mode and cannot be pasted into this track.</translation>
    </message>
    <message id="LangRes_ClipLibrary_NoSelection">
        <source>Select a range on the track first to save it as a clip or to paste a clip into it.</source>
        <translation>Select a range on the track first to save it as a clip or to paste a clip into it.</translation>
    </message>
    <message id="LangRes_Waveform_Kind">
        <source>Waveform:</source>
        <translation>Waveform:</translation>
    </message>
    <message id="LangRes_Waveform_Sine">
        <source>Sine</source>
        <translation>Sine</translation>
    </message>
    <message id="LangRes_Waveform_Square">
        <source>Square</source>
        <translation>Square</translation>
    </message>
    <message id="LangRes_Waveform_Triangle">
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message id="LangRes_Waveform_Ramp">
        <source>Ramp</source>
        <translation>Ramp</translation>
    </message>
    <message id="LangRes_Waveform_Noise">
        <source>Noise</source>
        <translation>Noise</translation>
    </message>
    <message id="LangRes_Waveform_Impulse">
        <source>Impulse</source>
        <translation>Impulse</translation>
    </message>
    <message id="LangRes_Waveform_Duration">
        <source>Duration:</source>
        <translation>Duration:</translation>
    </message>
    <message id="LangRes_Waveform_Amplitude">
        <source>Amplitude:</source>
        <translation>Amplitude:</translation>
    </message>
    <message id="LangRes_Waveform_Frequency">
        <source>Frequency:</source>
        <translation>Frequency:</translation>
    </message>
    <message id="LangRes_Waveform_Decay">
        <source>Decay:</source>
        <translation>Decay:</translation>
    </message>
    <message id="LangRes_Waveform_Mode">
        <source>Placement:</source>
        <translation>Placement:</translation>
    </message>
    <message id="LangRes_Waveform_Overwrite">
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message id="LangRes_Waveform_Insert">
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message id="LangRes_Waveform_Add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="LangRes_Waveform_AddTip">
        <source>Add the waveform on top of the existing curve instead of replacing it</source>
        <translation>Add the waveform on top of the existing curve instead of replacing it</translation>
    </message>
    <message id="LangRes_InsertDelay_Delay">
        <source>Delay (ms):</source>
        <translation>Delay (ms):</translation>
    </message>
    <message id="LangRes_AmpScaling_Factor">
        <source>Scaling:</source>
        <translation>Scaling:</translation>
    </message>
    <message id="LangRes_TimeScale_Factor">
        <source>Time Scale:</source>
        <translation>Time Scale:</translation>
    </message>
    <message id="LangRes_TimeScale_Range">
        <source>Range:</source>
        <translation>Range:</translation>
    </message>
    <message id="LangRes_TimeScale_Tracks">
        <source>Data Tracks:</source>
        <translation>Data Tracks:</translation>
    </message>
    <message id="LangRes_TimeScale_CurrentTrack">
        <source>Current Data Track</source>
        <translation>Current Data Track</translation>
    </message>
    <message id="LangRes_TimeScale_AllTracks">
        <source>All Data Tracks</source>
        <translation>All Data Tracks</translation>
    </message>
    <message id="LangRes_OffsetY_Offset">
        <source>Offset:</source>
        <translation>Offset:</translation>
    </message>
    <message id="LangRes_OffsetY_Range">
        <source>Range:</source>
        <translation>Range:</translation>
    </message>
    <message id="LangRes_OffsetY_SelectedRange">
        <source>Selected Range</source>
        <translation>Selected Range</translation>
    </message>
    <message id="LangRes_OffsetY_EntireTrack">
        <source>Entire Data Track</source>
        <translation>Entire Data Track</translation>
    </message>
    <message id="LangRes_Filter_VideoFiles">
        <source>Video Files</source>
        <translation>Video Files</translation>
    </message>
    <message id="LangRes_Filter_AllFiles">
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
    <message id="LangRes_Filter_CsvPoseScript">
        <source>CSV Pose Script</source>
        <translation>CSV Pose Script</translation>
    </message>
    <message id="LangRes_Filter_CsvFile">
        <source>CSV File</source>
        <translation>CSV File</translation>
    </message>
    <message id="LangRes_Filter_PoseScriptCsv">
        <source>Pose Script</source>
        <translation>Pose Script</translation>
    </message>
    <message id="LangRes_Filter_OrvanePoseScriptFile">
        <source>Orvane Pose Script File</source>
        <translation>Orvane Pose Script File</translation>
    </message>
    <message id="LangRes_Filter_KelvarinProject">
        <source>Kelvarin Project</source>
        <translation>Kelvarin Project</translation>
    </message>
    <message id="LangRes_Op_Exit">
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message id="LangRes_Op_OpenProject">
        <source>Open Another Project</source>
        <translation>Open Another Project</translation>
    </message>
    <message id="LangRes_Op_NewProject">
        <source>Create New Project</source>
        <translation>Create New Project</translation>
    </message>
    <message id="LangRes_State_Off">
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message id="LangRes_State_PoweredUp">
        <source>Powered up</source>
        <translation>Powered up</translation>
    </message>
    <message id="LangRes_State_Zeroing">
        <source>Zeroing</source>
        <translation>Zeroing</translation>
    </message>
    <message id="LangRes_State_Origin">
        <source>Origin</source>
        <translation>Origin</translation>
    </message>
    <message id="LangRes_State_Ascending">
        <source>Ascending</source>
        <translation>Ascending</translation>
    </message>
    <message id="LangRes_State_Neutral">
        <source>Neutral</source>
        <translation>Neutral</translation>
    </message>
    <message id="LangRes_State_Running">
        <source>Running</source>
        <translation>Running</translation>
    </message>
    <message id="LangRes_State_ToNeutral">
        <source>ToNeutral</source>
        <translation>ToNeutral</translation>
    </message>
    <message id="LangRes_State_Descending">
        <source>Descending</source>
        <translation>Descending</translation>
    </message>
    <message id="LangRes_State_Holding">
        <source>Holding</source>
        <translation>Holding</translation>
    </message>
    <message id="LangRes_State_Fault">
        <source>Fault</source>
        <translation>Fault</translation>
    </message>
    <message id="LangRes_State_Emergency">
        <source>Emergency</source>
        <translation>Emergency</translation>
    </message>
    <message id="LangRes_State_Frozen">
        <source>Frozen</source>
        <translation>Frozen</translation>
    </message>
    <message id="LangRes_State_FollowUp">
        <source>Follow up</source>
        <translation>Follow up</translation>
    </message>
    <message id="LangRes_State_Settled">
        <source>Settled</source>
        <translation>Settled</translation>
    </message>
    <message id="LangRes_State_PoweringUp">
        <source>PoweringUp</source>
        <translation>PoweringUp</translation>
    </message>
    <message id="LangRes_State_PoweringDown">
        <source>PoweringDown</source>
        <translation>PoweringDown</translation>
    </message>
    <message id="LangRes_State_Initialized">
        <source>Initialized</source>
        <translation>Initialized</translation>
    </message>
    <message id="LangRes_State_FaultResetting">
        <source>Fault Resetting</source>
        <translation>Fault Resetting</translation>
    </message>
    <message id="LangRes_State_Maintenance">
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message id="LangRes_Kinematic_StrokeVelLimit">
        <source>Stroke {0} velocity exceeds limit: {1} mm/s (Max {2} mm/s)</source>
        <translation>Stroke {0} velocity exceeds limit: {1} mm/s (Max {2} mm/s)</translation>
    </message>
    <message id="LangRes_Kinematic_StrokeAccLimit">
        <source>Stroke {0} acceleration exceeds limit: {1} mm/s² (Max {2} mm/s²)</source>
        <translation>Stroke {0} acceleration exceeds limit: {1} mm/s² (Max {2} mm/s²)</translation>
    </message>
    <message id="LangRes_Kinematic_AngVelLimit">
        <source>{0} angular velocity exceeds limit: {1} °/s (Max {2} °/s)</source>
        <translation>{0} angular velocity exceeds limit: {1} °/s (Max {2} °/s)</translation>
    </message>
    <message id="LangRes_Kinematic_AngAccLimit">
        <source>{0} angular acceleration exceeds limit: {1} °/s² (Max {2} °/s²)</source>
        <translation>{0} angular acceleration exceeds limit: {1} °/s² (Max {2} °/s²)</translation>
    </message>
    <message id="LangRes_Kinematic_LinVelLimit">
        <source>{0} linear velocity exceeds limit: {1} mm/s (Max {2} mm/s)</source>
        <translation>{0} linear velocity exceeds limit: {1} mm/s (Max {2} mm/s)</translation>
    </message>
    <message id="LangRes_Kinematic_LinAccLimit">
        <source>{0} linear acceleration exceeds limit: {1} mm/s² (Max {2} mm/s²)</source>
        <translation>{0} linear acceleration exceeds limit: {1} mm/s² (Max {2} mm/s²)</translation>
    </message>
    <message id="LangRes_Kinematic_LegLengthLimit">
        <source>Actuator {0} length out of range: {1} mm (range {2}–{3} mm)</source>
        <translation>Actuator {0} length out of range: {1} mm (range {2}–{3} mm)</translation>
    </message>
    <message id="LangRes_Simplify_Detail">
        <source>Detail:</source>
        <translation>Detail:</translation>
    </message>
    <message id="LangRes_Simplify_DetailLow">
        <source>Low (fewer points)</source>
        <translation>Low (fewer points)</translation>
    </message>
    <message id="LangRes_Simplify_DetailMedium">
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message id="LangRes_Simplify_DetailHigh">
        <source>High (closer fit)</source>
        <translation>High (closer fit)</translation>
    </message>
    <message id="LangRes_Simplify_DetailCustom">
        <source>(custom)</source>
        <translation>(custom)</translation>
    </message>
    <message id="LangRes_Simplify_ResultCount">
        <source>Control points:</source>
        <translation>Control points:</translation>
    </message>
    <message id="LangRes_Simplify_MaxError">
        <source>Max deviation:</source>
        <translation>Max deviation:</translation>
    </message>
    <message id="LangRes_Simplify_PeakError">
        <source>Deviation at peaks:</source>
        <translation>Deviation at peaks:</translation>
    </message>
    <message id="LangRes_Simplify_NoiseWarning">
        <source>More than half of the points were kept: the jitter in the data exceeds the allowed deviation, so converting gains little. Lower the detail level, or smooth the data first.</source>
        <translation>More than half of the points were kept: the jitter in the data exceeds the allowed deviation, so converting gains little. Lower the detail level, or smooth the data first.</translation>
    </message>
    <message id="LangRes_Simplify_Advanced">
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message id="LangRes_Simplify_Algorithm">
        <source>Algorithm:</source>
        <translation>Algorithm:</translation>
    </message>
    <message id="LangRes_Simplify_AlgHermite">
        <source>Hermite greedy refinement (recommended, picks points by final-curve deviation)</source>
        <translation>Hermite greedy refinement (recommended, picks points by final-curve deviation)</translation>
    </message>
    <message id="LangRes_Simplify_AlgExtremumDp">
        <source>Extremum-first Douglas-Peucker (fewer points on periodic signals)</source>
        <translation>Extremum-first Douglas-Peucker (fewer points on periodic signals)</translation>
    </message>
    <message id="LangRes_Simplify_AlgDp">
        <source>Douglas-Peucker</source>
        <translation>Douglas-Peucker</translation>
    </message>
    <message id="LangRes_Simplify_ByMaxError">
        <source>Max deviation (% of range):</source>
        <translation>Max deviation (% of range):</translation>
    </message>
    <message id="LangRes_Simplify_ByCount">
        <source>Target point count:</source>
        <translation>Target point count:</translation>
    </message>
    <message id="LangRes_Msg_VideoLoadFailed">
        <source>The reference video {0} could not be loaded: {1}</source>
        <translation>The reference video {0} could not be loaded: {1}</translation>
    </message>
</context>
</TS>
