<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Kept by hand, not by lupdate: the code looks most keys up from variables. Line feeds and
     trailing spaces inside a translation are part of the text. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>Kelvarin</name>
    <message id="LangRes_Menu_File">
        <source>_File</source>
        <translation>_文件</translation>
    </message>
    <message id="LangRes_Menu_NewProject">
        <source>_New Project...</source>
        <translation>_新建项目...</translation>
    </message>
    <message id="LangRes_Menu_OpenProject">
        <source>Open Project...</source>
        <translation>打开项目...</translation>
    </message>
    <message id="LangRes_Menu_Save">
        <source>Save...</source>
        <translation>保存...</translation>
    </message>
    <message id="LangRes_Menu_SaveAs">
        <source>Save As...</source>
        <translation>另存为...</translation>
    </message>
    <message id="LangRes_Menu_ImportCsv">
        <source>Import CSV...</source>
        <translation>导入 CSV...</translation>
    </message>
    <message id="LangRes_Menu_ImportIoScript">
        <source>Import IO Script...</source>
        <translation>导入 IO 脚本...</translation>
    </message>
    <message id="LangRes_Menu_ExportCsv">
        <source>Export To CSV...</source>
        <translation>导出为 CSV...</translation>
    </message>
    <message id="LangRes_Menu_ExportQzv">
        <source>Export To Orvane Pose Script File...</source>
        <translation>导出为 Orvane 位姿脚本文件...</translation>
    </message>
    <message id="LangRes_Menu_Exit">
        <source>_Exit</source>
        <translation>退出</translation>
    </message>
    <message id="LangRes_Menu_RecentProjects">
        <source>Open Recent</source>
        <translation>最近打开</translation>
    </message>
    <message id="LangRes_Menu_ClearRecent">
        <source>Clear Recent List</source>
        <translation>清空最近打开列表</translation>
    </message>
    <message id="LangRes_Menu_Project">
        <source>_Project</source>
        <translation>_项目</translation>
    </message>
    <message id="LangRes_Menu_ProjectProperties">
        <source>Project Properties...</source>
        <translation>项目属性...</translation>
    </message>
    <message id="LangRes_Menu_PrevMark">
        <source>Previous Mark</source>
        <translation>上一个标记</translation>
    </message>
    <message id="LangRes_Menu_NextMark">
        <source>Next Mark</source>
        <translation>下一个标记</translation>
    </message>
    <message id="LangRes_Menu_MarkList">
        <source>Mark List...</source>
        <translation>标记列表...</translation>
    </message>
    <message id="LangRes_Menu_LoopStart">
        <source>Set Loop Start</source>
        <translation>设为循环起点</translation>
    </message>
    <message id="LangRes_Menu_LoopEnd">
        <source>Set Loop End</source>
        <translation>设为循环终点</translation>
    </message>
    <message id="LangRes_Menu_LoopClear">
        <source>Clear Loop</source>
        <translation>清除循环区间</translation>
    </message>
    <message id="LangRes_Menu_Tools">
        <source>_Tools</source>
        <translation>_工具</translation>
    </message>
    <message id="LangRes_Menu_KinematicCheck">
        <source>Kinematic Limit Check</source>
        <translation>运动学限位检查</translation>
    </message>
    <message id="LangRes_Menu_FixKinematicWarnings">
        <source>Fix Kinematic Warnings (Limit Shaping)...</source>
        <translation>修正运动学告警(限幅整形)...</translation>
    </message>
    <message id="LangRes_Menu_Language">
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message id="LangRes_Menu_LangAuto">
        <source>Follow System</source>
        <translation>跟随系统</translation>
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
        <translation>_帮助</translation>
    </message>
    <message id="LangRes_Menu_UserManual">
        <source>User Manual...</source>
        <translation>用户手册...</translation>
    </message>
    <message id="LangRes_Menu_Website">
        <source>Website...</source>
        <translation>官方网站...</translation>
    </message>
    <message id="LangRes_Menu_Log">
        <source>Log...</source>
        <translation>日志...</translation>
    </message>
    <message id="LangRes_Menu_About">
        <source>_About...</source>
        <translation>_关于...</translation>
    </message>
    <message id="LangRes_Menu_GenerateScreenshots">
        <source>Generate Manual Screenshots (dev)</source>
        <translation>生成说明书截图（开发工具）</translation>
    </message>
    <message id="LangRes_Menu_DeleteControlPoint">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="LangRes_Msg_RecentMissing">
        <source>{0} no longer exists; removed from the recent list.</source>
        <translation>{0} 已不存在, 已从最近打开列表中移除。</translation>
    </message>
    <message id="LangRes_Msg_Recover">
        <source>The program did not exit normally last time. An automatic backup of "{0}" from {1} was found. Recover it?</source>
        <translation>上次程序没有正常退出, 找到 &quot;{0}&quot; 在 {1} 的自动保存副本。要恢复吗?</translation>
    </message>
    <message id="LangRes_Msg_LimitShapeConfirm">
        <source>{0} data track(s) will be shaped to the velocity / acceleration limits in Project Properties: segments over the limits are flattened to within them, all other samples stay unchanged. Tracks in control-point mode are converted to direct mode. This can be undone.</source>
        <translation>将按项目属性中的速度 / 加速度上限整形 {0} 条数据轨：超限的片段被压平到限内，其余采样点保持不变。控制点模式的轨会转为直接模式。可以撤销。</translation>
    </message>
    <message id="LangRes_Msg_LimitShapeNoLimits">
        <source>No velocity / acceleration limit is set in Project Properties; there is nothing to shape.</source>
        <translation>项目属性里没有设置任何速度 / 加速度上限，没有可整形的数据轨。</translation>
    </message>
    <message id="LangRes_Msg_LimitShapeDone">
        <source>{0} data track(s) shaped.</source>
        <translation>已整形 {0} 条数据轨。</translation>
    </message>
    <message id="LangRes_Msg_LimitShapeNothing">
        <source>All data tracks are already within the limits.</source>
        <translation>所有数据轨都在上限之内，无需整形。</translation>
    </message>
    <message id="LangRes_Msg_ReadTurntableFailed">
        <source>Failed to read turntable parameters: {0}</source>
        <translation>读取圆盘参数失败：{0}</translation>
    </message>
    <message id="LangRes_Msg_ConnNoController">
        <source>No motion controller was selected to connect to, Select a motion controller to connect please.</source>
        <translation>未选择任何运动控制器，请先选择一个运动控制器再连接。</translation>
    </message>
    <message id="LangRes_Msg_ConnNoIpv4">
        <source>IPv4 protocol is missing.</source>
        <translation>IPv4 协议不存在。</translation>
    </message>
    <message id="LangRes_Msg_ConnIpMismatch">
        <source>The IP address of this computer does not match the setting value of the motion controller. {r}Please change the IP address of this computer from "{0}" to "{1}" and try again.</source>
        <translation>本机 IP 地址与运动控制器中配置的上位机 IP 不一致。{r}请将本机 IP 地址从&quot;{0}&quot;改为&quot;{1}&quot;后重试。</translation>
    </message>
    <message id="LangRes_Msg_ConnNetworkGone">
        <source>The network connection "{0}" does not exist.</source>
        <translation>网络连接&quot;{0}&quot;不存在。</translation>
    </message>
    <message id="LangRes_Msg_CsvPickFailed">
        <source>Pick CSV file failed.</source>
        <translation>选择 CSV 文件失败。</translation>
    </message>
    <message id="LangRes_Msg_CsvInvalidFile">
        <source>Invalid CSV file. {0}</source>
        <translation>CSV 文件无效。{0}</translation>
    </message>
    <message id="LangRes_Msg_UnsavedOnExit">
        <source>You have unsaved changes. Do you want to save before exiting?</source>
        <translation>您有未保存的更改。是否在退出前保存？</translation>
    </message>
    <message id="LangRes_Msg_UnsavedOnOpen">
        <source>Save changes before opening another project?</source>
        <translation>在打开另一个项目前是否保存更改？</translation>
    </message>
    <message id="LangRes_Msg_UnsavedOnNew">
        <source>Save changes before creating a new project?</source>
        <translation>在新建项目前是否保存更改？</translation>
    </message>
    <message id="LangRes_Msg_IoInvalidColumns">
        <source>Line:{0} Please ensure each line contains exactly 3 columns separated by commas.</source>
        <translation>第{0}行：每行必须包含恰好 3 列，以逗号分隔。</translation>
    </message>
    <message id="LangRes_Msg_IoInvalidTime">
        <source>Line:{0} Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36).</source>
        <translation>第{0}行：时间格式无效，期望格式为 HH:MM:SS.毫秒（例如 00:00:01.36）。</translation>
    </message>
    <message id="LangRes_Msg_IoInvalidSwitchIndex">
        <source>Line:{0} Invalid Switch Index: Value must be an integer between 0 and 3.</source>
        <translation>第{0}行：开关编号无效，值必须为 0 至 3 之间的整数。</translation>
    </message>
    <message id="LangRes_Msg_IoInvalidSwitchState">
        <source>Line:{0} Invalid Switch State: Value must be 0 or 1.</source>
        <translation>第{0}行：开关状态无效，值必须为 0 或 1。</translation>
    </message>
    <message id="LangRes_Msg_CsvRequired">
        <source>CSV file is required.</source>
        <translation>请选择 CSV 文件。</translation>
    </message>
    <message id="LangRes_Msg_CsvNotExists">
        <source>File does not exist: {0}</source>
        <translation>文件不存在：{0}</translation>
    </message>
    <message id="LangRes_Msg_CsvNoValidScript">
        <source>No valid script file selected.</source>
        <translation>未选择有效的脚本文件。</translation>
    </message>
    <message id="LangRes_Msg_CsvNoTrackSelected">
        <source>Please select at least one data track.</source>
        <translation>请至少选择一个数据轨。</translation>
    </message>
    <message id="LangRes_Msg_CsvMotionModeMismatch">
        <source>The current project's Motion Mode is {0}, while the script to be imported has a Motion Mode of {1}. Conversion is required.
Conversion can only be performed when the Motion Platform is connected.
Please open the Devices sidebar, connect the Motion Platform, and try again.</source>
        <translation>当前项目的运动模式为 {0}，而待导入脚本的运动模式为 {1}，需要进行转换。
转换只能在运动平台已连接时进行。
请打开&quot;设备&quot;侧边栏，连接运动平台后重试。</translation>
    </message>
    <message id="LangRes_Msg_TimeLengthRequired">
        <source>Script time length is required.</source>
        <translation>脚本时长不能为零。</translation>
    </message>
    <message id="LangRes_Msg_DuplicateFunction">
        <source>Function cannot be repeated: {0}.</source>
        <translation>功能不能重复：{0}。</translation>
    </message>
    <message id="LangRes_Msg_ProjectOpenFailed">
        <source>Project opening failed.</source>
        <translation>项目打开失败。</translation>
    </message>
    <message id="LangRes_Msg_NewerProjectSchema">
        <source>This project was saved by a newer version (format v{0}, app {1}); content specific to that version may not load.</source>
        <translation>这个项目由更新版本的程序保存(格式 v{0}, 程序 {1}), 新版本才有的内容可能无法读取。</translation>
    </message>
    <message id="LangRes_Msg_ProjectSaved">
        <source>Project saved.</source>
        <translation>项目已保存。</translation>
    </message>
    <message id="LangRes_Msg_ScriptExported">
        <source>Script exported.</source>
        <translation>脚本已导出。</translation>
    </message>
    <message id="LangRes_Msg_QzvFileSaved">
        <source>Orvane pose script file saved.</source>
        <translation>Orvane 位姿脚本文件已保存。</translation>
    </message>
    <message id="LangRes_Msg_QzvxDensified">
        <source>Tracks with Bezier handles were exported as dense points: {0}</source>
        <translation>含贝塞尔手柄的数据轨已导出为稠密点：{0}</translation>
    </message>
    <message id="LangRes_Msg_IoScriptItemsOutOfRange">
        <source>{0} IO script item(s) were skipped because their time is out of the track length.</source>
        <translation>有 {0} 条 IO 脚本数据的时间超出了数据轨长度,已被忽略。</translation>
    </message>
    <message id="LangRes_Msg_CopyFailed">
        <source>Copy failed.</source>
        <translation>复制失败。</translation>
    </message>
    <message id="LangRes_Dlg_Recover">
        <source>Recover Unsaved Work</source>
        <translation>恢复未保存的工作</translation>
    </message>
    <message id="LangRes_Dlg_MarkList">
        <source>Mark List</source>
        <translation>标记列表</translation>
    </message>
    <message id="LangRes_Dlg_LimitShape">
        <source>Limit Shaping</source>
        <translation>限幅整形</translation>
    </message>
    <message id="LangRes_Dlg_Loading">
        <source>Loading...</source>
        <translation>正在加载...</translation>
    </message>
    <message id="LangRes_Dlg_About">
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message id="LangRes_Dlg_ConnFailed">
        <source>Connection Failed</source>
        <translation>连接失败</translation>
    </message>
    <message id="LangRes_Dlg_UnableToConnect">
        <source>Unable To Connect</source>
        <translation>无法连接</translation>
    </message>
    <message id="LangRes_Dlg_InsertDelay">
        <source>Insert Delay</source>
        <translation>插入延时</translation>
    </message>
    <message id="LangRes_Dlg_AmpScaling">
        <source>Amplitude Scaling</source>
        <translation>幅值缩放</translation>
    </message>
    <message id="LangRes_Dlg_OffsetY">
        <source>Y Offset</source>
        <translation>Y 偏移</translation>
    </message>
    <message id="LangRes_Dlg_Smooth">
        <source>Smooth / Filter</source>
        <translation>平滑 / 滤波</translation>
    </message>
    <message id="LangRes_Dlg_TimeScale">
        <source>Time Stretch / Compress</source>
        <translation>时间拉伸 / 压缩</translation>
    </message>
    <message id="LangRes_Dlg_Waveform">
        <source>Generate Waveform</source>
        <translation>生成波形</translation>
    </message>
    <message id="LangRes_Dlg_ClipLibrary">
        <source>Clip Library</source>
        <translation>片段库</translation>
    </message>
    <message id="LangRes_Dlg_TrackMath">
        <source>Track Math</source>
        <translation>数据轨运算</translation>
    </message>
    <message id="LangRes_Dlg_Close">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="LangRes_Dlg_SwitchDirectMode">
        <source>Switch To Direct Mode</source>
        <translation>切换到直接模式</translation>
    </message>
    <message id="LangRes_Dlg_Ok">
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message id="LangRes_Dlg_Cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="LangRes_Dlg_Insert">
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message id="LangRes_Dlg_Import">
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message id="LangRes_Dlg_UnsavedChanges">
        <source>Unsaved Changes</source>
        <translation>未保存的更改</translation>
    </message>
    <message id="LangRes_Dlg_SaveAndX">
        <source>Save &amp; {0}</source>
        <translation>保存并{0}</translation>
    </message>
    <message id="LangRes_Dlg_DontSaveAndX">
        <source>Don't Save &amp; {0}</source>
        <translation>不保存并{0}</translation>
    </message>
    <message id="LangRes_Dlg_PickReferenceVideo">
        <source>Reference Video</source>
        <translation>参考视频</translation>
    </message>
    <message id="LangRes_Dlg_OpenProject">
        <source>Open Project</source>
        <translation>打开项目</translation>
    </message>
    <message id="LangRes_Dlg_SaveProjectAs">
        <source>Save Project As</source>
        <translation>项目另存为</translation>
    </message>
    <message id="LangRes_Dlg_PickCsvFile">
        <source>Pick CSV File</source>
        <translation>选择 CSV 文件</translation>
    </message>
    <message id="LangRes_Dlg_ExportToCsv">
        <source>Export To CSV</source>
        <translation>导出为 CSV</translation>
    </message>
    <message id="LangRes_Dlg_ExportToQzv">
        <source>Export To Orvane Pose Script File</source>
        <translation>导出为 Orvane 位姿脚本文件</translation>
    </message>
    <message id="LangRes_Dlg_ImportCsv">
        <source>Import CSV</source>
        <translation>导入 CSV</translation>
    </message>
    <message id="LangRes_Dlg_ImportIoScript">
        <source>Import IO Script</source>
        <translation>导入 IO 脚本</translation>
    </message>
    <message id="LangRes_Dlg_NewProject">
        <source>New Project</source>
        <translation>新建项目</translation>
    </message>
    <message id="LangRes_Dlg_ProjectProperties">
        <source>Project Properties</source>
        <translation>项目属性</translation>
    </message>
    <message id="LangRes_Dlg_Simplify">
        <source>Convert to Control Points</source>
        <translation>转换为控制点</translation>
    </message>
    <message id="LangRes_Recover_Yes">
        <source>Recover</source>
        <translation>恢复</translation>
    </message>
    <message id="LangRes_Recover_No">
        <source>Discard Backup</source>
        <translation>丢弃副本</translation>
    </message>
    <message id="LangRes_Recover_UnnamedProject">
        <source>Unnamed Project</source>
        <translation>未命名项目</translation>
    </message>
    <message id="LangRes_MarkList_Goto">
        <source>Go To</source>
        <translation>跳转</translation>
    </message>
    <message id="LangRes_MarkList_Delete">
        <source>Delete Selected Mark</source>
        <translation>删除选中的标记</translation>
    </message>
    <message id="LangRes_MarkList_Hint">
        <source>Click a row's title box or colour to select that mark; title and colour can be edited in place (undoable). Then click "Go To" to move the time cursor there. After closing, [ / ] in the main window jump to the previous / next mark directly.</source>
        <translation>点任一行的标题框或颜色即选中该标记, 标题和颜色可直接改(可撤销); 再点&quot;跳转&quot;把时间线定位到它。关闭后在主窗口按 [ / ] 可以直接跳到上一个 / 下一个标记。</translation>
    </message>
    <message id="LangRes_MarkList_ColorPrimary">
        <source>Primary</source>
        <translation>主要</translation>
    </message>
    <message id="LangRes_MarkList_ColorSecondary">
        <source>Secondary</source>
        <translation>次要</translation>
    </message>
    <message id="LangRes_MarkList_ColorTertiary">
        <source>Tertiary</source>
        <translation>第三</translation>
    </message>
    <message id="LangRes_MarkList_ColorInformation">
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message id="LangRes_MarkList_ColorSuccess">
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message id="LangRes_MarkList_ColorWarning">
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message id="LangRes_MarkList_ColorDanger">
        <source>Danger</source>
        <translation>危险</translation>
    </message>
    <message id="LangRes_Tip_Back">
        <source>Back(Ctrl+Backspace)</source>
        <translation>返回(Ctrl+Backspace)</translation>
    </message>
    <message id="LangRes_Tip_PrevTrack">
        <source>Previous(PageUp)</source>
        <translation>上一个(PageUp)</translation>
    </message>
    <message id="LangRes_Tip_NextTrack">
        <source>Next(PageDown)</source>
        <translation>下一个(PageDown)</translation>
    </message>
    <message id="LangRes_Tip_Undo">
        <source>Undo(Ctrl+Z)</source>
        <translation>撤销(Ctrl+Z)</translation>
    </message>
    <message id="LangRes_Tip_Redo">
        <source>Redo(Ctrl+Y)</source>
        <translation>重做(Ctrl+Y)</translation>
    </message>
    <message id="LangRes_Tip_AddMark">
        <source>Mark(Ctrl+M)</source>
        <translation>标记(Ctrl+M)</translation>
    </message>
    <message id="LangRes_Tip_PrevMark">
        <source>Previous mark [</source>
        <translation>上一个标记 [</translation>
    </message>
    <message id="LangRes_Tip_NextMark">
        <source>Next mark ]</source>
        <translation>下一个标记 ]</translation>
    </message>
    <message id="LangRes_Tip_Grid">
        <source>Grid(Ctrl+G)</source>
        <translation>网格(Ctrl+G)</translation>
    </message>
    <message id="LangRes_Tip_SnapToMarks">
        <source>Snap to marks (Ctrl+Shift+G): a dragged control point snaps to a nearby mark's time</source>
        <translation>吸附到标记(Ctrl+Shift+G)：拖动的控制点会吸附到附近标记的时间</translation>
    </message>
    <message id="LangRes_Tip_InsertDelay">
        <source>Insert Delay (Ctrl+D)</source>
        <translation>插入延时(Ctrl+D)</translation>
    </message>
    <message id="LangRes_Tip_TimeScale">
        <source>Time Stretch / Compress (Ctrl+T)</source>
        <translation>时间拉伸 / 压缩(Ctrl+T)</translation>
    </message>
    <message id="LangRes_Tip_Waveform">
        <source>Generate Waveform (Ctrl+Shift+W)</source>
        <translation>生成波形(Ctrl+Shift+W)</translation>
    </message>
    <message id="LangRes_Tip_ClipLibrary">
        <source>Clip Library (Ctrl+L)</source>
        <translation>片段库(Ctrl+L)</translation>
    </message>
    <message id="LangRes_Tip_AmpScaling">
        <source>Amplitude Scaling (Ctrl+Shift+A)</source>
        <translation>幅值缩放(Ctrl+Shift+A)</translation>
    </message>
    <message id="LangRes_Tip_OffsetY">
        <source>Y Offset (Ctrl+Shift+Y)</source>
        <translation>Y 偏移(Ctrl+Shift+Y)</translation>
    </message>
    <message id="LangRes_Tip_Smooth">
        <source>Smooth / Filter (Ctrl+F)</source>
        <translation>平滑 / 滤波(Ctrl+F)</translation>
    </message>
    <message id="LangRes_Tip_DialogHelp">
        <source>Help: open the matching section of the user manual</source>
        <translation>帮助：打开用户手册中对应的章节</translation>
    </message>
    <message id="LangRes_Tip_InvertY">
        <source>Invert the vertical display (Ctrl+I; view only, playback / export data unchanged)</source>
        <translation>上下翻转显示(Ctrl+I；仅影响显示，播放 / 导出数据不变)</translation>
    </message>
    <message id="LangRes_Tip_Overlay">
        <source>Overlay other data tracks</source>
        <translation>叠加显示其他数据轨</translation>
    </message>
    <message id="LangRes_Tip_TrackMath">
        <source>Copy from / combine with another track (Ctrl+Shift+T)</source>
        <translation>从另一条数据轨复制 / 与其运算(Ctrl+Shift+T)</translation>
    </message>
    <message id="LangRes_Tip_Erase">
        <source>Fill with zero(Ctrl+E)</source>
        <translation>填充为零(Ctrl+E)</translation>
    </message>
    <message id="LangRes_Tip_Delete">
        <source>Delete(Delete)</source>
        <translation>删除(Delete)</translation>
    </message>
    <message id="LangRes_Tip_Easing">
        <source>Fill the selection with an easing curve</source>
        <translation>用缓动曲线填充选区</translation>
    </message>
    <message id="LangRes_Tip_Cut">
        <source>Cut(Ctrl+X)</source>
        <translation>剪切(Ctrl+X)</translation>
    </message>
    <message id="LangRes_Tip_Copy">
        <source>Copy(Ctrl+C)</source>
        <translation>复制(Ctrl+C)</translation>
    </message>
    <message id="LangRes_Tip_Paste">
        <source>Paste(Ctrl+V)</source>
        <translation>粘贴(Ctrl+V)</translation>
    </message>
    <message id="LangRes_Tip_OverwriteInsert">
        <source>Overwrite/Insert for pasting(Ins)</source>
        <translation>粘贴时覆盖/插入(Ins)</translation>
    </message>
    <message id="LangRes_Tip_Browse">
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message id="LangRes_Tip_VideoOffset">
        <source>Video time = script time + offset. Positive means the video starts later than the script (script 0 s maps to video 0 s + offset)</source>
        <translation>视频时间 = 脚本时间 + 偏移。正值表示视频比脚本晚开始(脚本 0 s 对应视频 0 s + 偏移)</translation>
    </message>
    <message id="LangRes_Tip_Timecode">
        <source>Timecode HH:MM:SS:FF at the video frame rate</source>
        <translation>时间码 HH:MM:SS:FF，按视频帧率计</translation>
    </message>
    <message id="LangRes_Tip_Volume">
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message id="LangRes_Tip_BezierHandle">
        <source>Drag to shape the curve (both handles move together). Hold Alt while dragging to move this side independently (pressing Alt mid-drag also works). Right-click to switch Auto / Aligned / Free / Vector.</source>
        <translation>拖动以调整曲线形状(两侧手柄一起移动)。拖动时按住 Alt 可单独移动这一侧(拖动途中按 Alt 也可以)。右键切换 自动 / 对齐 / 自由 / 矢量。</translation>
    </message>
    <message id="LangRes_Tip_SwitchToDirect">
        <source>Switch to Direct Mode (Ctrl+Shift+M, undoable)</source>
        <translation>切换到直接模式(Ctrl+Shift+M，可撤销)</translation>
    </message>
    <message id="LangRes_Tip_ControlPointsMode">
        <source>Simplify the direct-mode curve into control points (Ctrl+Shift+M, undoable)</source>
        <translation>把直接模式的曲线简化为控制点(Ctrl+Shift+M，可撤销)</translation>
    </message>
    <message id="LangRes_Overlay_IncludeInEdit">
        <source>Also apply to the overlaid tracks</source>
        <translation>同时作用于叠加显示的数据轨</translation>
    </message>
    <message id="LangRes_Easing_Button">
        <source>Easing</source>
        <translation>缓动</translation>
    </message>
    <message id="LangRes_Easing_Linear">
        <source>Linear</source>
        <translation>线性</translation>
    </message>
    <message id="LangRes_Easing_EaseIn">
        <source>Ease In</source>
        <translation>缓入</translation>
    </message>
    <message id="LangRes_Easing_EaseOut">
        <source>Ease Out</source>
        <translation>缓出</translation>
    </message>
    <message id="LangRes_Easing_EaseInOut">
        <source>Ease In-Out</source>
        <translation>缓入缓出</translation>
    </message>
    <message id="LangRes_Easing_Smooth">
        <source>Smooth</source>
        <translation>平滑</translation>
    </message>
    <message id="LangRes_Easing_Elastic">
        <source>Elastic</source>
        <translation>弹性</translation>
    </message>
    <message id="LangRes_Btn_DirectMode">
        <source>Direct Mode</source>
        <translation>直接模式</translation>
    </message>
    <message id="LangRes_Btn_Run">
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message id="LangRes_Btn_Neutral">
        <source>Neutral</source>
        <translation>中位</translation>
    </message>
    <message id="LangRes_Btn_Descend">
        <source>Descend</source>
        <translation>下降</translation>
    </message>
    <message id="LangRes_Btn_ReadFromTurntable">
        <source>Read from Connected Turntable</source>
        <translation>从已连接的圆盘读取</translation>
    </message>
    <message id="LangRes_Btn_ReadFromMotionPlatform">
        <source>Read from the connected Motion Platform</source>
        <translation>从已连接的运动平台读取</translation>
    </message>
    <message id="LangRes_Btn_ControlPointsMode">
        <source>Control Points Mode</source>
        <translation>控制点模式</translation>
    </message>
    <message id="LangRes_Label_Devices">
        <source>Devices</source>
        <translation>设备</translation>
    </message>
    <message id="LangRes_Label_MotionPlatform">
        <source>Motion Platform</source>
        <translation>运动平台</translation>
    </message>
    <message id="LangRes_Label_Connect">
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message id="LangRes_Label_ConnectionStatus">
        <source>Connection Status</source>
        <translation>连接状态</translation>
    </message>
    <message id="LangRes_Label_Status">
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message id="LangRes_Label_Data">
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message id="LangRes_Label_IoStatus">
        <source>IO Status</source>
        <translation>IO 状态</translation>
    </message>
    <message id="LangRes_Label_Stroke1">
        <source>Stroke 1</source>
        <translation>行程 1</translation>
    </message>
    <message id="LangRes_Label_Stroke2">
        <source>Stroke 2</source>
        <translation>行程 2</translation>
    </message>
    <message id="LangRes_Label_Stroke3">
        <source>Stroke 3</source>
        <translation>行程 3</translation>
    </message>
    <message id="LangRes_Label_Stroke4">
        <source>Stroke 4</source>
        <translation>行程 4</translation>
    </message>
    <message id="LangRes_Label_Stroke5">
        <source>Stroke 5</source>
        <translation>行程 5</translation>
    </message>
    <message id="LangRes_Label_Stroke6">
        <source>Stroke 6</source>
        <translation>行程 6</translation>
    </message>
    <message id="LangRes_Label_Commands">
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message id="LangRes_Label_Turntable">
        <source>Turntable</source>
        <translation>圆盘</translation>
    </message>
    <message id="LangRes_Label_ExternalIO">
        <source>External IO</source>
        <translation>外部 IO</translation>
    </message>
    <message id="LangRes_Label_IoScriptPrompt">
        <source>Please enter the IO script:</source>
        <translation>请输入 IO 脚本：</translation>
    </message>
    <message id="LangRes_Label_CsvFile">
        <source>CSV File:</source>
        <translation>CSV 文件：</translation>
    </message>
    <message id="LangRes_Label_DataTracks">
        <source>Data Tracks:</source>
        <translation>数据轨：</translation>
    </message>
    <message id="LangRes_Label_ReferenceVideo">
        <source>Reference Video:</source>
        <translation>参考视频：</translation>
    </message>
    <message id="LangRes_Label_Author">
        <source>Author:</source>
        <translation>作者：</translation>
    </message>
    <message id="LangRes_Label_VideoOffset">
        <source>Video offset:</source>
        <translation>视频偏移：</translation>
    </message>
    <message id="LangRes_Label_Notes">
        <source>Notes:</source>
        <translation>备注：</translation>
    </message>
    <message id="LangRes_Label_ScriptTimeLength">
        <source>Script Time Length</source>
        <translation>脚本时长</translation>
    </message>
    <message id="LangRes_Label_MotionMode">
        <source>Motion Mode:</source>
        <translation>运动模式：</translation>
    </message>
    <message id="LangRes_Label_MotionPlatformParams">
        <source>Motion Platform Parameters:</source>
        <translation>运动平台参数：</translation>
    </message>
    <message id="LangRes_Label_TurntableParams">
        <source>Turntable Parameters (0 = not checked):</source>
        <translation>圆盘参数(0 = 不检查)：</translation>
    </message>
    <message id="LangRes_Connected">
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message id="LangRes_Disconnected">
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message id="LangRes_Unnamed">
        <source>Unnamed</source>
        <translation>未命名</translation>
    </message>
    <message id="LangRes_UnnamedProject">
        <source>Unnamed Project</source>
        <translation>未命名项目</translation>
    </message>
    <message id="LangRes_MotionMode_Pose">
        <source>Pose</source>
        <translation>位姿</translation>
    </message>
    <message id="LangRes_MotionMode_StrokePercent">
        <source>Stroke Percent</source>
        <translation>行程百分比</translation>
    </message>
    <message id="LangRes_Function_Pitch">
        <source>Pitch</source>
        <translation>俯仰</translation>
    </message>
    <message id="LangRes_Function_Roll">
        <source>Roll</source>
        <translation>横滚</translation>
    </message>
    <message id="LangRes_Function_Yaw">
        <source>Yaw</source>
        <translation>偏航</translation>
    </message>
    <message id="LangRes_Function_Sway">
        <source>Sway</source>
        <translation>横移</translation>
    </message>
    <message id="LangRes_Function_Surge">
        <source>Surge</source>
        <translation>纵移</translation>
    </message>
    <message id="LangRes_Function_Heave">
        <source>Heave</source>
        <translation>升降</translation>
    </message>
    <message id="LangRes_Function_Unset">
        <source>Unset</source>
        <translation>未设置</translation>
    </message>
    <message id="LangRes_Function_Turntable">
        <source>Turntable</source>
        <translation>圆盘</translation>
    </message>
    <message id="LangRes_Function_ExternalIO">
        <source>External IO</source>
        <translation>外部 IO</translation>
    </message>
    <message id="LangRes_Col_Name">
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message id="LangRes_Col_Function">
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message id="LangRes_Col_DataType">
        <source>Data Type</source>
        <translation>数据类型</translation>
    </message>
    <message id="LangRes_Col_CurrentEditMode">
        <source>Current Edit Mode</source>
        <translation>当前编辑模式</translation>
    </message>
    <message id="LangRes_Col_Import">
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message id="LangRes_Col_Description">
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message id="LangRes_Col_Maximum">
        <source>Maximum(° | mm)</source>
        <translation>最大值(° | mm)</translation>
    </message>
    <message id="LangRes_Col_Minimum">
        <source>Minimum(° | mm)</source>
        <translation>最小值(° | mm)</translation>
    </message>
    <message id="LangRes_DataType_Float">
        <source>Float</source>
        <translation>浮点</translation>
    </message>
    <message id="LangRes_DataType_Bool">
        <source>Bool</source>
        <translation>布尔</translation>
    </message>
    <message id="LangRes_EditMode_ControlPoints">
        <source>Control Points</source>
        <translation>控制点</translation>
    </message>
    <message id="LangRes_EditMode_Direct">
        <source>Direct</source>
        <translation>直接</translation>
    </message>
    <message id="LangRes_Handle_Auto">
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message id="LangRes_Handle_Aligned">
        <source>Aligned</source>
        <translation>对齐</translation>
    </message>
    <message id="LangRes_Handle_Free">
        <source>Free</source>
        <translation>自由</translation>
    </message>
    <message id="LangRes_Handle_Vector">
        <source>Vector (straight)</source>
        <translation>矢量(直线)</translation>
    </message>
    <message id="LangRes_Param_MaxAngVel">
        <source>MaxAngVel</source>
        <translation>最大角速度</translation>
    </message>
    <message id="LangRes_Param_MaxAngAcc">
        <source>MaxAngAcc</source>
        <translation>最大角加速度</translation>
    </message>
    <message id="LangRes_Param_MaxLinearVel">
        <source>MaxLinearVel</source>
        <translation>最大线速度</translation>
    </message>
    <message id="LangRes_Param_MaxLinearAcc">
        <source>MaxLinearAcc</source>
        <translation>最大线加速度</translation>
    </message>
    <message id="LangRes_Param_MaxStrokeVel">
        <source>MaxStrokeVel</source>
        <translation>最大行程速度</translation>
    </message>
    <message id="LangRes_Param_MaxStrokeAcc">
        <source>MaxStrokeAcc</source>
        <translation>最大行程加速度</translation>
    </message>
    <message id="LangRes_Param_BaseLongSide">
        <source>BaseLongSide</source>
        <translation>底座长边</translation>
    </message>
    <message id="LangRes_Param_BaseShortSide">
        <source>BaseShortSide</source>
        <translation>底座短边</translation>
    </message>
    <message id="LangRes_Param_MotionLongSide">
        <source>MotionLongSide</source>
        <translation>动平台长边</translation>
    </message>
    <message id="LangRes_Param_MotionShortSide">
        <source>MotionShortSide</source>
        <translation>动平台短边</translation>
    </message>
    <message id="LangRes_Param_ActuatorShortest">
        <source>ActuatorShortest</source>
        <translation>作动器最短长度</translation>
    </message>
    <message id="LangRes_Param_ActuatorLongest">
        <source>ActuatorLongest</source>
        <translation>作动器最长长度</translation>
    </message>
    <message id="LangRes_Param_Torque">
        <source>Torque</source>
        <translation>扭矩</translation>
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
        <translation>//每行数据包含 3 列，以逗号分隔。
//第 1 列是时间，格式为：小时:分钟:秒.毫秒；
//第 2 列是开关索引，取值范围为 0-3，对应 Y1-Y4；
//第 3 列是开关状态：0=关，1=开
00:00:01.36,0,1 
00:00:04.00,0,0 
00:00:06.00,0,1 
00:00:08.00,0,0 
00:00:10.00,0,1 

//备注 
00:00:02.00,1,1 
00:00:04.00,1,0 
00:00:06.00,1,1 
00:00:08.00,1,0 
00:00:10.00,1,1</translation>
    </message>
    <message id="LangRes_Warn_IrreverseHeader">
        <source>Please note</source>
        <translation>请注意</translation>
    </message>
    <message id="LangRes_Warn_ImportCsvContent">
        <source>Importing data into a Float data track changes its edit mode to "Direct Mode"; the track's existing control points are replaced by the imported data. 
Afterwards you can return to Control Points mode with the "Control Points Mode" toolbar button (curve simplification).</source>
        <translation>向浮点类型数据轨导入数据将把其编辑模式更改为&quot;直接模式&quot;，该轨原有的控制点会被导入的数据替换。
导入后可以用工具栏的&quot;控制点模式&quot;(曲线简化)回到控制点模式。</translation>
    </message>
    <message id="LangRes_Warn_SwitchToDirectContent">
        <source>You are about to switch from "Control Points mode" to "Direct mode". 
You can return to Control Points mode with Undo or the "Control Points Mode" toolbar button (curve simplification), but simplification loses some detail. 
Do you want to continue?</source>
        <translation>您即将从&quot;控制点模式&quot;切换至&quot;直接模式&quot;。
切换后可以用 撤销 或工具栏的&quot;控制点模式&quot;(曲线简化)回到控制点模式，但简化会丢失部分细节。
是否继续？</translation>
    </message>
    <message id="LangRes_Smooth_Kind">
        <source>Method:</source>
        <translation>方法：</translation>
    </message>
    <message id="LangRes_Smooth_Butterworth">
        <source>Butterworth low-pass</source>
        <translation>巴特沃斯低通</translation>
    </message>
    <message id="LangRes_Smooth_MovingAverage">
        <source>Moving average</source>
        <translation>移动平均</translation>
    </message>
    <message id="LangRes_Smooth_Cutoff">
        <source>Cutoff (Hz):</source>
        <translation>截止频率(Hz)：</translation>
    </message>
    <message id="LangRes_Smooth_Window">
        <source>Window (samples):</source>
        <translation>窗口(采样点)：</translation>
    </message>
    <message id="LangRes_TrackMath_Source">
        <source>Source track:</source>
        <translation>源数据轨：</translation>
    </message>
    <message id="LangRes_TrackMath_Operation">
        <source>Operation:</source>
        <translation>运算：</translation>
    </message>
    <message id="LangRes_TrackMath_Copy">
        <source>Copy: this = source</source>
        <translation>复制：本轨 = 源</translation>
    </message>
    <message id="LangRes_TrackMath_Add">
        <source>Add: this = this + k × source</source>
        <translation>相加：本轨 = 本轨 + k × 源</translation>
    </message>
    <message id="LangRes_TrackMath_Scale">
        <source>Scaled copy: this = k × source</source>
        <translation>缩放复制：本轨 = k × 源</translation>
    </message>
    <message id="LangRes_TrackMath_Factor">
        <source>k:</source>
        <translation>k：</translation>
    </message>
    <message id="LangRes_TrackMath_ResultNote">
        <source>The result is computed sample by sample and leaves this track in Direct Mode; use the Control Points Mode button afterwards to simplify it back.</source>
        <translation>结果逐采样点计算, 当前轨会变成直接模式; 之后可以用&quot;控制点模式&quot;按钮简化回去。</translation>
    </message>
    <message id="LangRes_ClipLibrary_Paste">
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message id="LangRes_ClipLibrary_Save">
        <source>Save Selection</source>
        <translation>保存选区</translation>
    </message>
    <message id="LangRes_ClipLibrary_Delete">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="LangRes_ClipLibrary_NameWatermark">
        <source>New clip name</source>
        <translation>新片段名称</translation>
    </message>
    <message id="LangRes_ClipLibrary_ModeMismatch">
        <source>This clip was saved from the other editing mode and cannot be pasted into this track.</source>
        <translation>这个片段来自另一种编辑模式, 不能粘贴到当前数据轨。</translation>
    </message>
    <message id="LangRes_ClipLibrary_NoSelection">
        <source>Select a range on the track first to save it as a clip or to paste a clip into it.</source>
        <translation>先在数据轨上框选一段, 才能把它存为片段或把片段粘贴进去。</translation>
    </message>
    <message id="LangRes_Waveform_Kind">
        <source>Waveform:</source>
        <translation>波形：</translation>
    </message>
    <message id="LangRes_Waveform_Sine">
        <source>Sine</source>
        <translation>正弦</translation>
    </message>
    <message id="LangRes_Waveform_Square">
        <source>Square</source>
        <translation>方波</translation>
    </message>
    <message id="LangRes_Waveform_Triangle">
        <source>Triangle</source>
        <translation>三角波</translation>
    </message>
    <message id="LangRes_Waveform_Ramp">
        <source>Ramp</source>
        <translation>斜坡</translation>
    </message>
    <message id="LangRes_Waveform_Noise">
        <source>Noise</source>
        <translation>噪声</translation>
    </message>
    <message id="LangRes_Waveform_Impulse">
        <source>Impulse</source>
        <translation>脉冲</translation>
    </message>
    <message id="LangRes_Waveform_Duration">
        <source>Duration:</source>
        <translation>时长：</translation>
    </message>
    <message id="LangRes_Waveform_Amplitude">
        <source>Amplitude:</source>
        <translation>幅值：</translation>
    </message>
    <message id="LangRes_Waveform_Frequency">
        <source>Frequency:</source>
        <translation>频率：</translation>
    </message>
    <message id="LangRes_Waveform_Decay">
        <source>Decay:</source>
        <translation>衰减：</translation>
    </message>
    <message id="LangRes_Waveform_Mode">
        <source>Placement:</source>
        <translation>放置方式：</translation>
    </message>
    <message id="LangRes_Waveform_Overwrite">
        <source>Overwrite</source>
        <translation>覆盖</translation>
    </message>
    <message id="LangRes_Waveform_Insert">
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message id="LangRes_Waveform_Add">
        <source>Add</source>
        <translation>叠加</translation>
    </message>
    <message id="LangRes_Waveform_AddTip">
        <source>Add the waveform on top of the existing curve instead of replacing it</source>
        <translation>把波形叠加到现有曲线上，而不是替换它</translation>
    </message>
    <message id="LangRes_InsertDelay_Delay">
        <source>Delay (ms):</source>
        <translation>延时(ms)：</translation>
    </message>
    <message id="LangRes_AmpScaling_Factor">
        <source>Scaling:</source>
        <translation>缩放：</translation>
    </message>
    <message id="LangRes_TimeScale_Factor">
        <source>Time Scale:</source>
        <translation>时间缩放：</translation>
    </message>
    <message id="LangRes_TimeScale_Range">
        <source>Range:</source>
        <translation>范围：</translation>
    </message>
    <message id="LangRes_TimeScale_Tracks">
        <source>Data Tracks:</source>
        <translation>数据轨：</translation>
    </message>
    <message id="LangRes_TimeScale_CurrentTrack">
        <source>Current Data Track</source>
        <translation>当前数据轨</translation>
    </message>
    <message id="LangRes_TimeScale_AllTracks">
        <source>All Data Tracks</source>
        <translation>所有数据轨</translation>
    </message>
    <message id="LangRes_OffsetY_Offset">
        <source>Offset:</source>
        <translation>偏移：</translation>
    </message>
    <message id="LangRes_OffsetY_Range">
        <source>Range:</source>
        <translation>范围：</translation>
    </message>
    <message id="LangRes_OffsetY_SelectedRange">
        <source>Selected Range</source>
        <translation>选中范围</translation>
    </message>
    <message id="LangRes_OffsetY_EntireTrack">
        <source>Entire Data Track</source>
        <translation>整条数据轨</translation>
    </message>
    <message id="LangRes_Filter_VideoFiles">
        <source>Video Files</source>
        <translation>视频文件</translation>
    </message>
    <message id="LangRes_Filter_AllFiles">
        <source>All Files</source>
        <translation>所有文件</translation>
    </message>
    <message id="LangRes_Filter_CsvPoseScript">
        <source>CSV Pose Script</source>
        <translation>CSV 位姿脚本</translation>
    </message>
    <message id="LangRes_Filter_CsvFile">
        <source>CSV File</source>
        <translation>CSV 文件</translation>
    </message>
    <message id="LangRes_Filter_PoseScriptCsv">
        <source>Pose Script</source>
        <translation>位姿脚本</translation>
    </message>
    <message id="LangRes_Filter_OrvanePoseScriptFile">
        <source>Orvane Pose Script File</source>
        <translation>Orvane 位姿脚本文件</translation>
    </message>
    <message id="LangRes_Filter_KelvarinProject">
        <source>Kelvarin Project</source>
        <translation>Kelvarin 项目</translation>
    </message>
    <message id="LangRes_Op_Exit">
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message id="LangRes_Op_OpenProject">
        <source>Open Another Project</source>
        <translation>打开另一个项目</translation>
    </message>
    <message id="LangRes_Op_NewProject">
        <source>Create New Project</source>
        <translation>新建项目</translation>
    </message>
    <message id="LangRes_State_Off">
        <source>OFF</source>
        <translation>关闭</translation>
    </message>
    <message id="LangRes_State_PoweredUp">
        <source>Powered up</source>
        <translation>已上电</translation>
    </message>
    <message id="LangRes_State_Zeroing">
        <source>Zeroing</source>
        <translation>回零中</translation>
    </message>
    <message id="LangRes_State_Origin">
        <source>Origin</source>
        <translation>原点</translation>
    </message>
    <message id="LangRes_State_Ascending">
        <source>Ascending</source>
        <translation>上升中</translation>
    </message>
    <message id="LangRes_State_Neutral">
        <source>Neutral</source>
        <translation>中位</translation>
    </message>
    <message id="LangRes_State_Running">
        <source>Running</source>
        <translation>运行中</translation>
    </message>
    <message id="LangRes_State_ToNeutral">
        <source>ToNeutral</source>
        <translation>回中位</translation>
    </message>
    <message id="LangRes_State_Descending">
        <source>Descending</source>
        <translation>下降中</translation>
    </message>
    <message id="LangRes_State_Holding">
        <source>Holding</source>
        <translation>保持</translation>
    </message>
    <message id="LangRes_State_Fault">
        <source>Fault</source>
        <translation>故障</translation>
    </message>
    <message id="LangRes_State_Emergency">
        <source>Emergency</source>
        <translation>急停</translation>
    </message>
    <message id="LangRes_State_Frozen">
        <source>Frozen</source>
        <translation>冻结</translation>
    </message>
    <message id="LangRes_State_FollowUp">
        <source>Follow up</source>
        <translation>随动</translation>
    </message>
    <message id="LangRes_State_Settled">
        <source>Settled</source>
        <translation>已落位</translation>
    </message>
    <message id="LangRes_State_PoweringUp">
        <source>PoweringUp</source>
        <translation>上电中</translation>
    </message>
    <message id="LangRes_State_PoweringDown">
        <source>PoweringDown</source>
        <translation>下电中</translation>
    </message>
    <message id="LangRes_State_Initialized">
        <source>Initialized</source>
        <translation>已初始化</translation>
    </message>
    <message id="LangRes_State_FaultResetting">
        <source>Fault Resetting</source>
        <translation>故障复位中</translation>
    </message>
    <message id="LangRes_State_Maintenance">
        <source>Maintenance</source>
        <translation>维护</translation>
    </message>
    <message id="LangRes_Kinematic_StrokeVelLimit">
        <source>Stroke {0} velocity exceeds limit: {1} mm/s (Max {2} mm/s)</source>
        <translation>行程 {0} 速度超限：{1} mm/s（限制 {2} mm/s）</translation>
    </message>
    <message id="LangRes_Kinematic_StrokeAccLimit">
        <source>Stroke {0} acceleration exceeds limit: {1} mm/s² (Max {2} mm/s²)</source>
        <translation>行程 {0} 加速度超限：{1} mm/s²（限制 {2} mm/s²）</translation>
    </message>
    <message id="LangRes_Kinematic_AngVelLimit">
        <source>{0} angular velocity exceeds limit: {1} °/s (Max {2} °/s)</source>
        <translation>{0} 角速度超限：{1} °/s（限制 {2} °/s）</translation>
    </message>
    <message id="LangRes_Kinematic_AngAccLimit">
        <source>{0} angular acceleration exceeds limit: {1} °/s² (Max {2} °/s²)</source>
        <translation>{0} 角加速度超限：{1} °/s²（限制 {2} °/s²）</translation>
    </message>
    <message id="LangRes_Kinematic_LinVelLimit">
        <source>{0} linear velocity exceeds limit: {1} mm/s (Max {2} mm/s)</source>
        <translation>{0} 线速度超限：{1} mm/s（限制 {2} mm/s）</translation>
    </message>
    <message id="LangRes_Kinematic_LinAccLimit">
        <source>{0} linear acceleration exceeds limit: {1} mm/s² (Max {2} mm/s²)</source>
        <translation>{0} 线加速度超限：{1} mm/s²（限制 {2} mm/s²）</translation>
    </message>
    <message id="LangRes_Kinematic_LegLengthLimit">
        <source>Actuator {0} length out of range: {1} mm (range {2}–{3} mm)</source>
        <translation>作动器 {0} 腿长越界：{1} mm（范围 {2}–{3} mm）</translation>
    </message>
    <message id="LangRes_Simplify_Detail">
        <source>Detail:</source>
        <translation>细节保留：</translation>
    </message>
    <message id="LangRes_Simplify_DetailLow">
        <source>Low (fewer points)</source>
        <translation>低(点更少)</translation>
    </message>
    <message id="LangRes_Simplify_DetailMedium">
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message id="LangRes_Simplify_DetailHigh">
        <source>High (closer fit)</source>
        <translation>高(更贴合)</translation>
    </message>
    <message id="LangRes_Simplify_DetailCustom">
        <source>(custom)</source>
        <translation>(自定义)</translation>
    </message>
    <message id="LangRes_Simplify_ResultCount">
        <source>Control points:</source>
        <translation>控制点数：</translation>
    </message>
    <message id="LangRes_Simplify_MaxError">
        <source>Max deviation:</source>
        <translation>最大偏差：</translation>
    </message>
    <message id="LangRes_Simplify_PeakError">
        <source>Deviation at peaks:</source>
        <translation>峰值处偏差：</translation>
    </message>
    <message id="LangRes_Simplify_NoiseWarning">
        <source>More than half of the points were kept: the jitter in the data exceeds the allowed deviation, so converting gains little. Lower the detail level, or smooth the data first.</source>
        <translation>结果保留了一半以上的点: 数据的抖动本身超过了允许偏差, 转换意义不大。可以调低&quot;细节保留&quot;, 或先对数据做平滑。</translation>
    </message>
    <message id="LangRes_Simplify_Advanced">
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message id="LangRes_Simplify_Algorithm">
        <source>Algorithm:</source>
        <translation>算法：</translation>
    </message>
    <message id="LangRes_Simplify_AlgHermite">
        <source>Hermite greedy refinement (recommended, picks points by final-curve deviation)</source>
        <translation>Hermite 贪心细化(推荐，按最终曲线偏差选点)</translation>
    </message>
    <message id="LangRes_Simplify_AlgExtremumDp">
        <source>Extremum-first Douglas-Peucker (fewer points on periodic signals)</source>
        <translation>极值优先 Douglas-Peucker(周期信号点更少)</translation>
    </message>
    <message id="LangRes_Simplify_AlgDp">
        <source>Douglas-Peucker</source>
        <translation>Douglas-Peucker</translation>
    </message>
    <message id="LangRes_Simplify_ByMaxError">
        <source>Max deviation (% of range):</source>
        <translation>最大偏差(占范围的 %)：</translation>
    </message>
    <message id="LangRes_Simplify_ByCount">
        <source>Target point count:</source>
        <translation>目标点数：</translation>
    </message>
    <message id="LangRes_Msg_VideoLoadFailed">
        <source>The reference video {0} could not be loaded: {1}</source>
        <translation>参考视频 {0} 无法加载：{1}</translation>
    </message>
</context>
</TS>
