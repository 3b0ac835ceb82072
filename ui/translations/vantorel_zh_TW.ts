<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>点击加入</source>
        <translation>點此加入</translation>
    </message>
    <message>
        <source>英雄联盟自定义房间工具</source>
        <translation>英雄聯盟自訂房間工具</translation>
    </message>
    <message>
        <source>此软件的开发完全遵循Riot开发者协议.</source>
        <translation>此軟體的開發完全遵循Riot開發者協議.</translation>
    </message>
    <message>
        <source>不修改游戏的任何文件或内存.</source>
        <translation>不修改遊戲的任何檔案或記憶體.</translation>
    </message>
    <message>
        <source>所有效果皆为调用Riot League of Legends开放API实现.</source>
        <translation>所有效果皆為呼叫Riot League of Legends開放API實現.</translation>
    </message>
    <message>
        <source>如有任何问题请联系作者 Brenth.</source>
        <translation>如有任何問題請聯絡作者 Brenth.</translation>
    </message>
    <message>
        <source>声明</source>
        <translation>聲明</translation>
    </message>
    <message>
        <source>视频网站：</source>
        <translation>影片網站：</translation>
    </message>
    <message>
        <source>Vantorel交流群：</source>
        <translation>Vantorel交流群組：</translation>
    </message>
    <message>
        <source>感谢每一位参与测试的朋友.</source>
        <translation>感謝每一位參與測試的朋友.</translation>
    </message>
</context>
<context>
    <name>BotDifficulty</name>
    <message>
        <source>教程</source>
        <translation>教學</translation>
    </message>
    <message>
        <source>入门</source>
        <translation>入門</translation>
    </message>
    <message>
        <source>新手</source>
        <translation>新手</translation>
    </message>
    <message>
        <source>一般</source>
        <translation>中等</translation>
    </message>
    <message>
        <source>困难</source>
        <translation>困難</translation>
    </message>
    <message>
        <source>极难</source>
        <translation>極難</translation>
    </message>
    <message>
        <source>末日人机</source>
        <translation>末日人機</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>A difficulty&apos;s name, then the client&apos;s own name of it (&quot;RSBEGINNER&quot;).</extracomment>
        <translation>%1（%2）</translation>
    </message>
</context>
<context>
    <name>BotFillOutcome</name>
    <message>
        <source>无法添加人机：%1</source>
        <translation>無法加入人機：%1</translation>
    </message>
    <message>
        <source>读取房间信息时%1</source>
        <translation>讀取房間資訊時%1</translation>
    </message>
    <message>
        <source>询问能否添加人机时%1</source>
        <translation>詢問能否加入人機時%1</translation>
    </message>
    <message>
        <source>读取可选的人机时%1</source>
        <translation>讀取可選的人機時%1</translation>
    </message>
    <message>
        <source>添加第 %1 个时%2</source>
        <extracomment>%1 counts the bot that was being added; %2 is what went wrong.</extracomment>
        <translation>加入第 %1 個時%2</translation>
    </message>
    <message>
        <source>己方 %1 个</source>
        <translation>我方 %1 個</translation>
    </message>
    <message>
        <source>对方 %1 个</source>
        <translation>敵方 %1 個</translation>
    </message>
    <message>
        <source>%1，%2</source>
        <extracomment>The bots that joined the user&apos;s team, then those that joined the other.</extracomment>
        <translation>%1，%2</translation>
    </message>
    <message numerus="yes">
        <source>已添加 %n 个人机（%1）：%2</source>
        <extracomment>%n bots joined at the difficulty %1; %2 says how many joined which team.</extracomment>
        <translation>
            <numerusform>已加入 %n 個人機（%1）：%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>；还有 %n 个空位：客户端没有更多该难度的人机</source>
        <extracomment>Follows the count of bots that joined: %n seats stayed empty.</extracomment>
        <translation>
            <numerusform>；還有 %n 個空位：用戶端沒有更多該難度的人機</numerusform>
        </translation>
    </message>
    <message>
        <source>%1；%2</source>
        <extracomment>The bots that joined, then what went wrong after them.
----------
The bots that joined, then why the rest did not.</extracomment>
        <translation>%1；%2</translation>
    </message>
    <message>
        <source>提示：在正式服务器上，5V5训练模式只能由一名玩家与人机开始游戏，多名玩家时无法开始。</source>
        <translation>提示：在正式伺服器上，5V5練習工具只能由一名玩家與人機開始遊戲，多名玩家時無法開始。</translation>
    </message>
    <message>
        <source>正在添加人机…</source>
        <translation>正在加入人機…</translation>
    </message>
    <message>
        <source>当前不在房间中，请先创建自定义房间</source>
        <translation>目前不在房間中，請先建立自訂房間</translation>
    </message>
    <message>
        <source>当前房间不是自定义房间，只有自定义房间可以添加人机</source>
        <translation>目前的房間不是自訂房間，只有自訂房間可以加入人機</translation>
    </message>
    <message>
        <source>客户端不允许在当前房间添加人机</source>
        <translation>用戶端不允許在目前的房間加入人機</translation>
    </message>
    <message>
        <source>房间已满</source>
        <translation>房間已滿</translation>
    </message>
    <message>
        <source>客户端没有可用的“%1”难度人机</source>
        <translation>用戶端沒有可用的「%1」難度人機</translation>
    </message>
    <message>
        <source>客户端的回答无法识别（HTTP %1）</source>
        <translation>無法辨識用戶端的回應（HTTP %1）</translation>
    </message>
    <message>
        <source>客户端的回答不是人机列表（HTTP %1）</source>
        <translation>用戶端的回應不是人機清單（HTTP %1）</translation>
    </message>
    <message>
        <source>未能读取可选的人机：%1</source>
        <translation>未能讀取可選的人機：%1</translation>
    </message>
    <message>
        <source>已停止添加人机：房间已关闭或已更换</source>
        <translation>已停止加入人機：房間已關閉或已更換</translation>
    </message>
    <message>
        <source>客户端没有提供可用的人机</source>
        <translation>用戶端沒有提供可用的人機</translation>
    </message>
    <message>
        <source>已停止添加人机：房间已关闭或已更换</source>
        <comment>after the bots that joined</comment>
        <translation>已停止加入人機：房間已關閉或已更換</translation>
    </message>
</context>
<context>
    <name>ClientDiscovery</name>
    <message>
        <source>无法读取游戏客户端（LeagueClientUx.exe）的启动参数：没有权限。
游戏客户端以管理员身份运行时，请以管理员身份运行本程序，然后重试。</source>
        <translation>無法讀取遊戲用戶端（LeagueClientUx.exe）的啟動參數：沒有權限。
遊戲用戶端以系統管理員身分執行時，請以系統管理員身分執行本程式，然後重試。</translation>
    </message>
</context>
<context>
    <name>FailureNote</name>
    <message>
        <source>游戏客户端可能已关闭或正在重启：请确认客户端正在运行，点击刷新按钮，然后重新获取召唤师信息。</source>
        <translation>遊戲用戶端可能已關閉或正在重新啟動：請確認用戶端正在執行，按下重新整理按鈕，然後重新取得召喚師資訊。</translation>
    </message>
    <message>
        <source>未能连接到游戏客户端：连接被拒绝。</source>
        <translation>未能連線到遊戲用戶端：連線遭到拒絕。</translation>
    </message>
    <message>
        <source>游戏客户端在回复之前关闭了连接。</source>
        <translation>遊戲用戶端在回應之前關閉了連線。</translation>
    </message>
    <message>
        <source>未能与游戏客户端建立加密连接（TLS 握手失败）。</source>
        <translation>未能與遊戲用戶端建立加密連線（TLS 交握失敗）。</translation>
    </message>
    <message>
        <source>所选路径上运行的可能不是游戏客户端：请点击刷新按钮，确认路径后重试。</source>
        <translation>所選路徑上執行的可能不是遊戲用戶端：請按下重新整理按鈕，確認路徑後重試。</translation>
    </message>
    <message numerus="yes">
        <source>游戏客户端在 %n 秒内没有任何回应，请求已取消。</source>
        <translation>
            <numerusform>遊戲用戶端在 %n 秒內沒有任何回應，請求已取消。</numerusform>
        </translation>
    </message>
    <message>
        <source>游戏客户端可能正在加载或已无响应：请稍后重试，必要时重启游戏客户端。</source>
        <translation>遊戲用戶端可能正在載入或已沒有回應：請稍後重試，必要時重新啟動遊戲用戶端。</translation>
    </message>
    <message>
        <source>请求未能完成，游戏客户端没有返回任何内容。</source>
        <translation>請求未能完成，遊戲用戶端沒有傳回任何內容。</translation>
    </message>
    <message>
        <source>%1
%2
（Qt：%3）</source>
        <extracomment>What happened, what the user can do, and Qt&apos;s own words for the failure.</extracomment>
        <translation>%1
%2
（Qt：%3）</translation>
    </message>
    <message>
        <source>客户端没有提供队列列表（HTTP 404），可能是较旧的版本。</source>
        <translation>用戶端沒有提供列隊清單（HTTP 404），可能是較舊的版本。</translation>
    </message>
    <message>
        <source>客户端拒绝了队列列表的请求（HTTP %1）。</source>
        <translation>用戶端拒絕了列隊清單的請求（HTTP %1）。</translation>
    </message>
    <message>
        <source>%1
（Qt：%2）</source>
        <extracomment>What happened, and Qt&apos;s own words for the failure.</extracomment>
        <translation>%1
（Qt：%2）</translation>
    </message>
    <message>
        <source>客户端的回答不是队列列表。</source>
        <translation>用戶端的回應不是列隊清單。</translation>
    </message>
</context>
<context>
    <name>GameflowPhase</name>
    <message>
        <source>房间中</source>
        <translation>房間中</translation>
    </message>
    <message>
        <source>正在匹配</source>
        <translation>正在配對</translation>
    </message>
    <message>
        <source>等待接受对局</source>
        <translation>等待接受對戰</translation>
    </message>
    <message>
        <source>英雄选择中</source>
        <translation>英雄選擇中</translation>
    </message>
    <message>
        <source>游戏启动中</source>
        <translation>遊戲啟動中</translation>
    </message>
    <message>
        <source>游戏中</source>
        <translation>遊戲中</translation>
    </message>
    <message>
        <source>等待重新连接</source>
        <translation>等待重新連線</translation>
    </message>
    <message>
        <source>对局结束</source>
        <translation>對戰結束</translation>
    </message>
    <message>
        <source>游戏异常结束</source>
        <translation>遊戲異常結束</translation>
    </message>
</context>
<context>
    <name>LobbyPanel</name>
    <message>
        <source>房间</source>
        <translation>房間</translation>
    </message>
    <message>
        <source>未在房间中</source>
        <translation>未在房間中</translation>
    </message>
    <message>
        <source>自定义房间</source>
        <translation>自訂房間</translation>
    </message>
    <message>
        <source>自定义房间：%1</source>
        <translation>自訂房間：%1</translation>
    </message>
    <message>
        <source>队列 %1</source>
        <translation>列隊 %1</translation>
    </message>
    <message>
        <source>红色方</source>
        <translation>紅色方</translation>
    </message>
    <message>
        <source>蓝色方</source>
        <translation>藍色方</translation>
    </message>
    <message>
        <source>成员</source>
        <translation>成員</translation>
    </message>
    <message>
        <source>空位</source>
        <translation>空位</translation>
    </message>
    <message>
        <source>无法识别</source>
        <translation>無法辨識</translation>
    </message>
    <message>
        <source>玩家</source>
        <translation>玩家</translation>
    </message>
    <message>
        <source>房主</source>
        <translation>房主</translation>
    </message>
    <message>
        <source>人机</source>
        <translation>人機</translation>
    </message>
    <message>
        <source>人机 · %1</source>
        <translation>人機 · %1</translation>
    </message>
    <message>
        <source>英雄 %1</source>
        <translation>英雄 %1</translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 位未列出</source>
        <translation>
            <numerusform>另有 %n 位未列出</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LockFileReader</name>
    <message>
        <source>请检查游戏是否正在运行并重试.
如游戏已启动依旧无法获取请重启软件或大厅客户端!</source>
        <translation>請檢查遊戲是否正在執行並重試.
如遊戲已啟動依舊無法取得，請重新啟動本軟體或大廳用戶端!</translation>
    </message>
    <message>
        <source>文件打开失败!请检查路径并重试!</source>
        <translation>檔案開啟失敗!請檢查路徑並重試!</translation>
    </message>
    <message>
        <source>获取失败，请检查游戏是否正在运行！</source>
        <translation>取得失敗，請檢查遊戲是否正在執行！</translation>
    </message>
    <message>
        <source>错误!</source>
        <translation>錯誤!</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>自动获取路径</source>
        <translation>自動取得路徑</translation>
    </message>
    <message>
        <source>请通过右侧的按钮自动获取游戏路径或手动填入LeagueClient.exe的路径</source>
        <translation>請透過右側的按鈕自動取得遊戲路徑，或手動填入LeagueClient.exe的路徑</translation>
    </message>
    <message>
        <source>手动填写路径</source>
        <translation>手動填寫路徑</translation>
    </message>
    <message>
        <source>基础功能</source>
        <translation>基本功能</translation>
    </message>
    <message>
        <source>获取召唤师信息</source>
        <translation>取得召喚師資訊</translation>
    </message>
    <message>
        <source>名字:</source>
        <translation>名稱:</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>等级:</source>
        <translation>等級:</translation>
    </message>
    <message>
        <source>经验:</source>
        <translation>經驗:</translation>
    </message>
    <message>
        <source>根据Json创建房间</source>
        <translation>根據Json建立房間</translation>
    </message>
    <message>
        <source>返回结果，包含了房间的相关信息</source>
        <translation>傳回結果，包含房間的相關資訊</translation>
    </message>
    <message>
        <source>根据Json创建</source>
        <translation>根據Json建立</translation>
    </message>
    <message>
        <source>创建5V5训练模式</source>
        <translation>建立5V5練習工具</translation>
    </message>
    <message>
        <source>人机难度：创建训练模式房间或填充人机后，列出客户端提供的难度</source>
        <translation>人機難度：建立練習工具房間或填入人機後，列出用戶端提供的難度</translation>
    </message>
    <message>
        <source>人机难度</source>
        <translation>人機難度</translation>
    </message>
    <message>
        <source>填充人机</source>
        <translation>填入人機</translation>
    </message>
    <message>
        <source>不递增</source>
        <translation>不遞增</translation>
    </message>
    <message>
        <source>当前ID</source>
        <translation>目前ID</translation>
    </message>
    <message>
        <source>QueueId</source>
        <translation>QueueId</translation>
    </message>
    <message>
        <source>根据ID创建 (右侧整理的部分可能有出入)</source>
        <translation>根據ID建立 (右側整理的部分可能有出入)</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>……（回复过长，共 %1 个字符，此处只显示前 %2 个）</source>
        <translation>……（回應過長，共 %1 個字元，此處只顯示前 %2 個）</translation>
    </message>
    <message>
        <source>警告!</source>
        <translation>警告!</translation>
    </message>
    <message>
        <source>错误!</source>
        <translation>錯誤!</translation>
    </message>
    <message>
        <source>未能获取到正确的召唤师信息，请联系作者！</source>
        <translation>未能取得正確的召喚師資訊，請聯絡作者！</translation>
    </message>
    <message numerus="yes">
        <source>人机难度：客户端提供 %n 种</source>
        <translation>
            <numerusform>人機難度：用戶端提供 %n 種</numerusform>
        </translation>
    </message>
    <message>
        <source>请先获取召唤师信息在进行创建！</source>
        <translation>請先取得召喚師資訊再建立房間！</translation>
    </message>
    <message>
        <source>请先开启游戏再获取召唤师信息！</source>
        <translation>請先開啟遊戲再取得召喚師資訊！</translation>
    </message>
</context>
<context>
    <name>OutcomeLine</name>
    <message>
        <source>无法确认是否已创建房间：客户端的回答不是房间信息（HTTP %1）</source>
        <translation>無法確認是否已建立房間：用戶端的回應不是房間資訊（HTTP %1）</translation>
    </message>
    <message>
        <source>队列 %1</source>
        <translation>列隊 %1</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>A queue&apos;s name and its number.</extracomment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>训练模式</source>
        <translation>練習工具</translation>
    </message>
    <message>
        <source>经典模式</source>
        <translation>經典模式</translation>
    </message>
    <message>
        <source>极地大乱斗</source>
        <translation>ARAM</translation>
    </message>
    <message>
        <source>该模式当前未开放</source>
        <translation>該模式目前未開放</translation>
    </message>
    <message>
        <source>此账号不满足该模式的条件</source>
        <translation>此帳號不符合該模式的條件</translation>
    </message>
    <message>
        <source>客户端的队列列表中没有该模式</source>
        <translation>用戶端的列隊清單中沒有該模式</translation>
    </message>
    <message>
        <source>客户端拒绝创建房间（HTTP %1）</source>
        <translation>用戶端拒絕建立房間（HTTP %1）</translation>
    </message>
    <message>
        <source>%1：%2，%3</source>
        <extracomment>The refusal, the queue asked for, and why the client&apos;s list says it was refused.</extracomment>
        <translation>%1：%2，%3</translation>
    </message>
    <message>
        <source>已创建自定义房间：%1</source>
        <translation>已建立自訂房間：%1</translation>
    </message>
    <message>
        <source>已创建自定义房间：%1（%2）</source>
        <translation>已建立自訂房間：%1（%2）</translation>
    </message>
    <message>
        <source>已创建房间：%1</source>
        <translation>已建立房間：%1</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <extracomment>What was refused, then the client&apos;s own message.</extracomment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>客户端拒绝了请求（HTTP %1）</source>
        <translation>用戶端拒絕了請求（HTTP %1）</translation>
    </message>
    <message>
        <source>正在读取召唤师信息…</source>
        <translation>正在讀取召喚師資訊…</translation>
    </message>
    <message>
        <source>正在创建房间…</source>
        <translation>正在建立房間…</translation>
    </message>
    <message>
        <source>未发送请求：%1</source>
        <translation>未傳送請求：%1</translation>
    </message>
    <message>
        <source>未找到正在运行的游戏客户端：游戏启动后将自动读取召唤师信息。</source>
        <translation>找不到正在執行的遊戲用戶端：遊戲啟動後將自動讀取召喚師資訊。</translation>
    </message>
    <message>
        <source>所填路径下没有正在运行的游戏客户端：客户端在此启动后将自动读取召唤师信息。</source>
        <translation>所填路徑下沒有正在執行的遊戲用戶端：用戶端在此啟動後將自動讀取召喚師資訊。</translation>
    </message>
    <message>
        <source>游戏客户端已退出：再次启动后将自动读取召唤师信息。</source>
        <translation>遊戲用戶端已結束：再次啟動後將自動讀取召喚師資訊。</translation>
    </message>
    <message>
        <source>已找到游戏客户端，正在等待它启动…</source>
        <translation>已找到遊戲用戶端，正在等待它啟動…</translation>
    </message>
    <message>
        <source>游戏客户端正在启动，等待它接受连接…</source>
        <translation>遊戲用戶端正在啟動，等待它接受連線…</translation>
    </message>
    <message>
        <source>游戏客户端已启动，等待登录…（登录后将自动读取召唤师信息）</source>
        <translation>遊戲用戶端已啟動，等待登入…（登入後將自動讀取召喚師資訊）</translation>
    </message>
    <message>
        <source>未能读取召唤师信息：%1</source>
        <translation>未能讀取召喚師資訊：%1</translation>
    </message>
    <message>
        <source>未能读取召唤师信息：客户端的回答中没有召唤师的名字（HTTP %1）</source>
        <translation>未能讀取召喚師資訊：用戶端的回應中沒有召喚師的名稱（HTTP %1）</translation>
    </message>
    <message>
        <source>已读取召唤师：%1（等级 %2）</source>
        <translation>已讀取召喚師：%1（等級 %2）</translation>
    </message>
    <message>
        <source>无法读取游戏客户端的 lockfile：其内容不是“名称:进程:端口:密码:协议”的格式（文件改变后将再次读取）</source>
        <translation>無法讀取遊戲用戶端的 lockfile：其內容不是「名稱:處理程序:連接埠:密碼:協定」的格式（檔案變更後將再次讀取）</translation>
    </message>
    <message>
        <source>无法读取游戏客户端的 lockfile：文件无法打开，文件改变后将再次读取</source>
        <translation>無法讀取遊戲用戶端的 lockfile：檔案無法開啟，檔案變更後將再次讀取</translation>
    </message>
    <message>
        <source>无法读取游戏客户端的 lockfile：文件无法打开（%1），文件改变后将再次读取</source>
        <extracomment>%1: why the system could not open the file, in its own words.</extracomment>
        <translation>無法讀取遊戲用戶端的 lockfile：檔案無法開啟（%1），檔案變更後將再次讀取</translation>
    </message>
</context>
<context>
    <name>QueueCatalogue</name>
    <message>
        <source>匹配模式 征召</source>
        <translation>一般 輪選</translation>
    </message>
    <message>
        <source>匹配模式 自选</source>
        <translation>一般 盲選</translation>
    </message>
    <message>
        <source>排位赛 单排/双排</source>
        <translation>積分 單/雙排</translation>
    </message>
    <message>
        <source>排位赛 灵活排位</source>
        <translation>積分 彈性</translation>
    </message>
    <message>
        <source>极地大乱斗</source>
        <translation>ARAM</translation>
    </message>
    <message>
        <source>冠军杯赛 征召</source>
        <translation>Clash 輪選</translation>
    </message>
    <message>
        <source>人机 入门</source>
        <translation>人機 入門</translation>
    </message>
    <message>
        <source>人机 新手</source>
        <translation>人機 新手</translation>
    </message>
    <message>
        <source>人机 一般</source>
        <translation>人機 中等</translation>
    </message>
    <message>
        <source>云顶之弈 匹配</source>
        <translation>聯盟戰棋 一般</translation>
    </message>
    <message>
        <source>云顶之弈 排位</source>
        <translation>聯盟戰棋 積分</translation>
    </message>
    <message>
        <source>云顶之弈 教学</source>
        <translation>聯盟戰棋 教學</translation>
    </message>
    <message>
        <source>新手教程 一</source>
        <translation>新手教學 一</translation>
    </message>
    <message>
        <source>新手教程 二</source>
        <translation>新手教學 二</translation>
    </message>
    <message>
        <source>新手教程 三</source>
        <translation>新手教學 三</translation>
    </message>
    <message>
        <source>红月决</source>
        <translation>血月殺</translation>
    </message>
    <message>
        <source>暗星</source>
        <translation>暗星</translation>
    </message>
    <message>
        <source>极地大乱斗 人机</source>
        <translation>ARAM 人機</translation>
    </message>
    <message>
        <source>无限火力</source>
        <translation>阿福快打</translation>
    </message>
    <message>
        <source>飞升争夺战</source>
        <translation>飛昇模式</translation>
    </message>
    <message>
        <source>魄罗大乱斗</source>
        <translation>魄羅王傳說</translation>
    </message>
    <message>
        <source>极地大乱斗 召唤师峡谷</source>
        <translation>ARAM 召喚峽谷</translation>
    </message>
    <message>
        <source>怪兽入侵 狂袭</source>
        <translation>怪獸入侵 狂襲</translation>
    </message>
    <message>
        <source>超频行动</source>
        <translation>超頻行動</translation>
    </message>
    <message>
        <source>冰雪无限火力</source>
        <translation>冰雪阿福快打</translation>
    </message>
    <message>
        <source>克隆大乱斗</source>
        <translation>克隆模式</translation>
    </message>
    <message>
        <source>奥德赛:淬炼 入门|一星</source>
        <translation>奧德賽:淬鍊 入門|一星</translation>
    </message>
    <message>
        <source>奥德赛:淬炼 学员|二星</source>
        <translation>奧德賽:淬鍊 學員|二星</translation>
    </message>
    <message>
        <source>奥德赛:淬炼 组员|三星</source>
        <translation>奧德賽:淬鍊 組員|三星</translation>
    </message>
    <message>
        <source>奥德赛:淬炼 船长|四星</source>
        <translation>奧德賽:淬鍊 船長|四星</translation>
    </message>
    <message>
        <source>奥德赛:淬炼 狂袭|五星</source>
        <translation>奧德賽:淬鍊 狂襲|五星</translation>
    </message>
    <message>
        <source>极限闪击</source>
        <translation>極限閃擊</translation>
    </message>
    <message>
        <source>普通模式</source>
        <translation>一般模式</translation>
    </message>
    <message>
        <source>轮换游戏模式</source>
        <translation>輪替遊戲模式</translation>
    </message>
</context>
<context>
    <name>QueuesPanel</name>
    <message>
        <source>客户端中的名称：%1</source>
        <translation>用戶端中的名稱：%1</translation>
    </message>
    <message>
        <source>客户端目前提供此队列。</source>
        <translation>用戶端目前提供此列隊。</translation>
    </message>
    <message>
        <source>客户端目前未开放此队列。</source>
        <translation>用戶端目前未開放此列隊。</translation>
    </message>
    <message>
        <source>此账号不满足此队列的条件。</source>
        <translation>此帳號不符合此列隊的條件。</translation>
    </message>
    <message>
        <source>客户端的队列列表中没有此队列。</source>
        <translation>用戶端的列隊清單中沒有此列隊。</translation>
    </message>
    <message>
        <source>未能读取客户端的队列列表</source>
        <translation>未能讀取用戶端的列隊清單</translation>
    </message>
    <message>
        <source>客户端提供</source>
        <translation>用戶端提供</translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 个客户端提供的队列未列出</source>
        <translation>
            <numerusform>另有 %n 個用戶端提供的列隊未列出</numerusform>
        </translation>
    </message>
    <message>
        <source>（无名称）</source>
        <translation>（無名稱）</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>错误！</source>
        <translation>錯誤！</translation>
    </message>
    <message>
        <source>不支持SSL，请检查支持库或安装OpenSSL！</source>
        <translation>不支援SSL，請檢查支援的程式庫或安裝OpenSSL！</translation>
    </message>
</context>
</TS>
