<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>点击加入</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>英雄联盟自定义房间工具</source>
        <translation>League of Legends Custom Lobby Tool</translation>
    </message>
    <message>
        <source>此软件的开发完全遵循Riot开发者协议.</source>
        <translation>This software fully complies with Riot&apos;s developer policies.</translation>
    </message>
    <message>
        <source>不修改游戏的任何文件或内存.</source>
        <translation>It changes none of the game&apos;s files or memory.</translation>
    </message>
    <message>
        <source>所有效果皆为调用Riot League of Legends开放API实现.</source>
        <translation>Everything it does uses Riot&apos;s open League of Legends API.</translation>
    </message>
    <message>
        <source>如有任何问题请联系作者 Brenth.</source>
        <translation>For any questions, contact the author, Brenth.</translation>
    </message>
    <message>
        <source>声明</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>视频网站：</source>
        <translation>Videos: </translation>
    </message>
    <message>
        <source>Vantorel交流群：</source>
        <translation>Vantorel chat group: </translation>
    </message>
    <message>
        <source>感谢每一位参与测试的朋友.</source>
        <translation>Thanks to everyone who helped test it.</translation>
    </message>
</context>
<context>
    <name>BotDifficulty</name>
    <message>
        <source>教程</source>
        <translation>Tutorial</translation>
    </message>
    <message>
        <source>入门</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>新手</source>
        <translation>Beginner</translation>
    </message>
    <message>
        <source>一般</source>
        <translation>Intermediate</translation>
    </message>
    <message>
        <source>困难</source>
        <translation>Hard</translation>
    </message>
    <message>
        <source>极难</source>
        <translation>Very Hard</translation>
    </message>
    <message>
        <source>末日人机</source>
        <translation>Doom Bots</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>A difficulty&apos;s name, then the client&apos;s own name of it (&quot;RSBEGINNER&quot;).</extracomment>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>BotFillOutcome</name>
    <message>
        <source>无法添加人机：%1</source>
        <translation>Could not add bots: %1</translation>
    </message>
    <message>
        <source>读取房间信息时%1</source>
        <translation>reading the lobby: %1</translation>
    </message>
    <message>
        <source>询问能否添加人机时%1</source>
        <translation>asking whether bots are allowed: %1</translation>
    </message>
    <message>
        <source>读取可选的人机时%1</source>
        <translation>reading the bots on offer: %1</translation>
    </message>
    <message>
        <source>添加第 %1 个时%2</source>
        <extracomment>%1 counts the bot that was being added; %2 is what went wrong.</extracomment>
        <translation>adding bot %1: %2</translation>
    </message>
    <message>
        <source>己方 %1 个</source>
        <translation>%1 on your team</translation>
    </message>
    <message>
        <source>对方 %1 个</source>
        <translation>%1 on the enemy team</translation>
    </message>
    <message>
        <source>%1，%2</source>
        <extracomment>The bots that joined the user&apos;s team, then those that joined the other.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>已添加 %n 个人机（%1）：%2</source>
        <extracomment>%n bots joined at the difficulty %1; %2 says how many joined which team.</extracomment>
        <translation>
            <numerusform>Added %n bot (%1): %2</numerusform>
            <numerusform>Added %n bots (%1): %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>；还有 %n 个空位：客户端没有更多该难度的人机</source>
        <extracomment>Follows the count of bots that joined: %n seats stayed empty.</extracomment>
        <translation>
            <numerusform>; %n seat left empty: the client has no more bots of this difficulty</numerusform>
            <numerusform>; %n seats left empty: the client has no more bots of this difficulty</numerusform>
        </translation>
    </message>
    <message>
        <source>%1；%2</source>
        <extracomment>The bots that joined, then what went wrong after them.
----------
The bots that joined, then why the rest did not.</extracomment>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>提示：在正式服务器上，5V5训练模式只能由一名玩家与人机开始游戏，多名玩家时无法开始。</source>
        <translation>Note: on the live servers, a 5v5 Practice Tool game starts only with one player and bots, never with more players.</translation>
    </message>
    <message>
        <source>正在添加人机…</source>
        <translation>Adding bots…</translation>
    </message>
    <message>
        <source>当前不在房间中，请先创建自定义房间</source>
        <translation>you are not in a lobby: create a custom lobby first</translation>
    </message>
    <message>
        <source>当前房间不是自定义房间，只有自定义房间可以添加人机</source>
        <translation>this lobby is not a custom lobby; only custom lobbies take bots</translation>
    </message>
    <message>
        <source>客户端不允许在当前房间添加人机</source>
        <translation>the client does not allow bots in this lobby</translation>
    </message>
    <message>
        <source>房间已满</source>
        <translation>the lobby is full</translation>
    </message>
    <message>
        <source>客户端没有可用的“%1”难度人机</source>
        <translation>the client has no bots of difficulty &quot;%1&quot;</translation>
    </message>
    <message>
        <source>客户端的回答无法识别（HTTP %1）</source>
        <translation>the client&apos;s answer could not be understood (HTTP %1)</translation>
    </message>
    <message>
        <source>客户端的回答不是人机列表（HTTP %1）</source>
        <translation>the client&apos;s answer is not a list of bots (HTTP %1)</translation>
    </message>
    <message>
        <source>未能读取可选的人机：%1</source>
        <translation>Could not read the bots on offer: %1</translation>
    </message>
    <message>
        <source>已停止添加人机：房间已关闭或已更换</source>
        <translation>Stopped adding bots: the lobby closed or changed</translation>
    </message>
    <message>
        <source>客户端没有提供可用的人机</source>
        <translation>the client offers no bots</translation>
    </message>
    <message>
        <source>已停止添加人机：房间已关闭或已更换</source>
        <comment>after the bots that joined</comment>
        <translation>stopped adding bots: the lobby closed or changed</translation>
    </message>
</context>
<context>
    <name>ClientDiscovery</name>
    <message>
        <source>无法读取游戏客户端（LeagueClientUx.exe）的启动参数：没有权限。
游戏客户端以管理员身份运行时，请以管理员身份运行本程序，然后重试。</source>
        <translation>Cannot read the game client&apos;s command line (LeagueClientUx.exe): permission denied.
If the game client runs as administrator, run this program as administrator too, then try again.</translation>
    </message>
</context>
<context>
    <name>FailureNote</name>
    <message>
        <source>游戏客户端可能已关闭或正在重启：请确认客户端正在运行，点击刷新按钮，然后重新获取召唤师信息。</source>
        <translation>The game client may have closed or be restarting: make sure it is running, press the refresh button, then get the summoner info again.</translation>
    </message>
    <message>
        <source>未能连接到游戏客户端：连接被拒绝。</source>
        <translation>Could not connect to the game client: connection refused.</translation>
    </message>
    <message>
        <source>游戏客户端在回复之前关闭了连接。</source>
        <translation>The game client closed the connection before answering.</translation>
    </message>
    <message>
        <source>未能与游戏客户端建立加密连接（TLS 握手失败）。</source>
        <translation>Could not set up an encrypted connection to the game client (TLS handshake failed).</translation>
    </message>
    <message>
        <source>所选路径上运行的可能不是游戏客户端：请点击刷新按钮，确认路径后重试。</source>
        <translation>What runs at the chosen path may not be the game client: press the refresh button, check the path and try again.</translation>
    </message>
    <message numerus="yes">
        <source>游戏客户端在 %n 秒内没有任何回应，请求已取消。</source>
        <translation>
            <numerusform>The game client did not respond within %n second: the request was cancelled.</numerusform>
            <numerusform>The game client did not respond within %n seconds: the request was cancelled.</numerusform>
        </translation>
    </message>
    <message>
        <source>游戏客户端可能正在加载或已无响应：请稍后重试，必要时重启游戏客户端。</source>
        <translation>The game client may be loading or has stopped responding: try again later, and restart the game client if need be.</translation>
    </message>
    <message>
        <source>请求未能完成，游戏客户端没有返回任何内容。</source>
        <translation>The request did not complete: the game client returned nothing.</translation>
    </message>
    <message>
        <source>%1
%2
（Qt：%3）</source>
        <extracomment>What happened, what the user can do, and Qt&apos;s own words for the failure.</extracomment>
        <translation>%1
%2
(Qt: %3)</translation>
    </message>
    <message>
        <source>客户端没有提供队列列表（HTTP 404），可能是较旧的版本。</source>
        <translation>The client has no queue list (HTTP 404): it may be an older version.</translation>
    </message>
    <message>
        <source>客户端拒绝了队列列表的请求（HTTP %1）。</source>
        <translation>The client refused the request for its queue list (HTTP %1).</translation>
    </message>
    <message>
        <source>%1
（Qt：%2）</source>
        <extracomment>What happened, and Qt&apos;s own words for the failure.</extracomment>
        <translation>%1
(Qt: %2)</translation>
    </message>
    <message>
        <source>客户端的回答不是队列列表。</source>
        <translation>The client&apos;s answer is not a queue list.</translation>
    </message>
</context>
<context>
    <name>GameflowPhase</name>
    <message>
        <source>房间中</source>
        <translation>In Lobby</translation>
    </message>
    <message>
        <source>正在匹配</source>
        <translation>In Queue</translation>
    </message>
    <message>
        <source>等待接受对局</source>
        <translation>Match Found</translation>
    </message>
    <message>
        <source>英雄选择中</source>
        <translation>Champ Select</translation>
    </message>
    <message>
        <source>游戏启动中</source>
        <translation>Game Starting</translation>
    </message>
    <message>
        <source>游戏中</source>
        <translation>In Game</translation>
    </message>
    <message>
        <source>等待重新连接</source>
        <translation>Reconnect</translation>
    </message>
    <message>
        <source>对局结束</source>
        <translation>Game Over</translation>
    </message>
    <message>
        <source>游戏异常结束</source>
        <translation>Game Ended in Error</translation>
    </message>
</context>
<context>
    <name>LobbyPanel</name>
    <message>
        <source>房间</source>
        <translation>Lobby</translation>
    </message>
    <message>
        <source>未在房间中</source>
        <translation>Not in a lobby</translation>
    </message>
    <message>
        <source>自定义房间</source>
        <translation>Custom lobby</translation>
    </message>
    <message>
        <source>自定义房间：%1</source>
        <translation>Custom lobby: %1</translation>
    </message>
    <message>
        <source>队列 %1</source>
        <translation>Queue %1</translation>
    </message>
    <message>
        <source>红色方</source>
        <translation>Red Team</translation>
    </message>
    <message>
        <source>蓝色方</source>
        <translation>Blue Team</translation>
    </message>
    <message>
        <source>成员</source>
        <translation>Members</translation>
    </message>
    <message>
        <source>空位</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>无法识别</source>
        <translation>Unreadable</translation>
    </message>
    <message>
        <source>玩家</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>房主</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>人机</source>
        <translation>Bot</translation>
    </message>
    <message>
        <source>人机 · %1</source>
        <translation>Bot · %1</translation>
    </message>
    <message>
        <source>英雄 %1</source>
        <translation>Champion %1</translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 位未列出</source>
        <translation>
            <numerusform>%n other not listed</numerusform>
            <numerusform>%n others not listed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LockFileReader</name>
    <message>
        <source>请检查游戏是否正在运行并重试.
如游戏已启动依旧无法获取请重启软件或大厅客户端!</source>
        <translation>Check that the game is running and try again.
If the game is running and this still fails, restart this program or the League client.</translation>
    </message>
    <message>
        <source>文件打开失败!请检查路径并重试!</source>
        <translation>Could not open the lockfile: check the path and try again.</translation>
    </message>
    <message>
        <source>获取失败，请检查游戏是否正在运行！</source>
        <translation>Could not read the client&apos;s lockfile: check that the game is running.</translation>
    </message>
    <message>
        <source>错误!</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>自动获取路径</source>
        <translation>Find automatically</translation>
    </message>
    <message>
        <source>请通过右侧的按钮自动获取游戏路径或手动填入LeagueClient.exe的路径</source>
        <translation>Find the game&apos;s path with the button on the right, or enter the path of LeagueClient.exe by hand</translation>
    </message>
    <message>
        <source>手动填写路径</source>
        <translation>Enter path</translation>
    </message>
    <message>
        <source>基础功能</source>
        <translation>Basics</translation>
    </message>
    <message>
        <source>获取召唤师信息</source>
        <translation>Get Summoner Info</translation>
    </message>
    <message>
        <source>名字:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>等级:</source>
        <translation>Level:</translation>
    </message>
    <message>
        <source>经验:</source>
        <translation>XP:</translation>
    </message>
    <message>
        <source>根据Json创建房间</source>
        <translation>Create lobby from JSON</translation>
    </message>
    <message>
        <source>返回结果，包含了房间的相关信息</source>
        <translation>Result, with the lobby&apos;s details</translation>
    </message>
    <message>
        <source>根据Json创建</source>
        <translation>Create from JSON</translation>
    </message>
    <message>
        <source>创建5V5训练模式</source>
        <translation>5v5 Practice Tool</translation>
    </message>
    <message>
        <source>人机难度：创建训练模式房间或填充人机后，列出客户端提供的难度</source>
        <translation>Bot difficulty: lists what the client offers once a Practice Tool lobby is created or bots are filled</translation>
    </message>
    <message>
        <source>人机难度</source>
        <translation>Bot difficulty</translation>
    </message>
    <message>
        <source>填充人机</source>
        <translation>Fill with Bots</translation>
    </message>
    <message>
        <source>不递增</source>
        <translation>+0</translation>
    </message>
    <message>
        <source>当前ID</source>
        <translation>Current ID</translation>
    </message>
    <message>
        <source>QueueId</source>
        <translation>Queue ID</translation>
    </message>
    <message>
        <source>根据ID创建 (右侧整理的部分可能有出入)</source>
        <translation>Create by ID (list may be out of date)</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>……（回复过长，共 %1 个字符，此处只显示前 %2 个）</source>
        <translation>… (reply too long: %1 characters, only the first %2 shown)</translation>
    </message>
    <message>
        <source>警告!</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>错误!</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>未能获取到正确的召唤师信息，请联系作者！</source>
        <translation>Could not get valid summoner info: please contact the author.</translation>
    </message>
    <message numerus="yes">
        <source>人机难度：客户端提供 %n 种</source>
        <translation>
            <numerusform>Bot difficulty: the client offers %n choice</numerusform>
            <numerusform>Bot difficulty: the client offers %n choices</numerusform>
        </translation>
    </message>
    <message>
        <source>请先获取召唤师信息在进行创建！</source>
        <translation>Get the summoner info before creating a lobby.</translation>
    </message>
    <message>
        <source>请先开启游戏再获取召唤师信息！</source>
        <translation>Start the game before getting the summoner info.</translation>
    </message>
</context>
<context>
    <name>OutcomeLine</name>
    <message>
        <source>无法确认是否已创建房间：客户端的回答不是房间信息（HTTP %1）</source>
        <translation>Could not confirm that the lobby was created: the client&apos;s answer is not a lobby (HTTP %1)</translation>
    </message>
    <message>
        <source>队列 %1</source>
        <translation>Queue %1</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>A queue&apos;s name and its number.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>训练模式</source>
        <translation>Practice Tool</translation>
    </message>
    <message>
        <source>经典模式</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>极地大乱斗</source>
        <translation>ARAM</translation>
    </message>
    <message>
        <source>该模式当前未开放</source>
        <translation>the mode is not open now</translation>
    </message>
    <message>
        <source>此账号不满足该模式的条件</source>
        <translation>this account does not meet the mode&apos;s requirements</translation>
    </message>
    <message>
        <source>客户端的队列列表中没有该模式</source>
        <translation>the client&apos;s queue list does not have it</translation>
    </message>
    <message>
        <source>客户端拒绝创建房间（HTTP %1）</source>
        <translation>The client refused to create the lobby (HTTP %1)</translation>
    </message>
    <message>
        <source>%1：%2，%3</source>
        <extracomment>The refusal, the queue asked for, and why the client&apos;s list says it was refused.</extracomment>
        <translation>%1: %2, %3</translation>
    </message>
    <message>
        <source>已创建自定义房间：%1</source>
        <translation>Custom lobby created: %1</translation>
    </message>
    <message>
        <source>已创建自定义房间：%1（%2）</source>
        <translation>Custom lobby created: %1 (%2)</translation>
    </message>
    <message>
        <source>已创建房间：%1</source>
        <translation>Lobby created: %1</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <extracomment>What was refused, then the client&apos;s own message.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>客户端拒绝了请求（HTTP %1）</source>
        <translation>The client refused the request (HTTP %1)</translation>
    </message>
    <message>
        <source>正在读取召唤师信息…</source>
        <translation>Reading the summoner…</translation>
    </message>
    <message>
        <source>正在创建房间…</source>
        <translation>Creating the lobby…</translation>
    </message>
    <message>
        <source>未发送请求：%1</source>
        <translation>Nothing sent: %1</translation>
    </message>
    <message>
        <source>未找到正在运行的游戏客户端：游戏启动后将自动读取召唤师信息。</source>
        <translation>No game client is running: the summoner will be read once the game starts.</translation>
    </message>
    <message>
        <source>所填路径下没有正在运行的游戏客户端：客户端在此启动后将自动读取召唤师信息。</source>
        <translation>No game client is running at the path entered: the summoner will be read once a client starts there.</translation>
    </message>
    <message>
        <source>游戏客户端已退出：再次启动后将自动读取召唤师信息。</source>
        <translation>The game client quit: the summoner will be read once it starts again.</translation>
    </message>
    <message>
        <source>已找到游戏客户端，正在等待它启动…</source>
        <translation>Found the game client, waiting for it to start…</translation>
    </message>
    <message>
        <source>游戏客户端正在启动，等待它接受连接…</source>
        <translation>The game client is starting, waiting for it to accept connections…</translation>
    </message>
    <message>
        <source>游戏客户端已启动，等待登录…（登录后将自动读取召唤师信息）</source>
        <translation>The game client is running, waiting for sign-in… (the summoner will be read once you sign in)</translation>
    </message>
    <message>
        <source>未能读取召唤师信息：%1</source>
        <translation>Could not read the summoner: %1</translation>
    </message>
    <message>
        <source>未能读取召唤师信息：客户端的回答中没有召唤师的名字（HTTP %1）</source>
        <translation>Could not read the summoner: the client&apos;s answer has no summoner name (HTTP %1)</translation>
    </message>
    <message>
        <source>已读取召唤师：%1（等级 %2）</source>
        <translation>Summoner read: %1 (level %2)</translation>
    </message>
    <message>
        <source>无法读取游戏客户端的 lockfile：其内容不是“名称:进程:端口:密码:协议”的格式（文件改变后将再次读取）</source>
        <translation>Cannot read the game client&apos;s lockfile: it is not in the form &quot;name:process:port:password:protocol&quot; (it is read again when it changes)</translation>
    </message>
    <message>
        <source>无法读取游戏客户端的 lockfile：文件无法打开，文件改变后将再次读取</source>
        <translation>Cannot read the game client&apos;s lockfile: it cannot be opened; it is read again when it changes</translation>
    </message>
    <message>
        <source>无法读取游戏客户端的 lockfile：文件无法打开（%1），文件改变后将再次读取</source>
        <extracomment>%1: why the system could not open the file, in its own words.</extracomment>
        <translation>Cannot read the game client&apos;s lockfile: it cannot be opened (%1); it is read again when it changes</translation>
    </message>
</context>
<context>
    <name>QueueCatalogue</name>
    <message>
        <source>匹配模式 征召</source>
        <translation>Normal Draft</translation>
    </message>
    <message>
        <source>匹配模式 自选</source>
        <translation>Normal Blind</translation>
    </message>
    <message>
        <source>排位赛 单排/双排</source>
        <translation>Ranked Solo/Duo</translation>
    </message>
    <message>
        <source>排位赛 灵活排位</source>
        <translation>Ranked Flex</translation>
    </message>
    <message>
        <source>极地大乱斗</source>
        <translation>ARAM</translation>
    </message>
    <message>
        <source>冠军杯赛 征召</source>
        <translation>Clash</translation>
    </message>
    <message>
        <source>人机 入门</source>
        <translation>Bots Intro</translation>
    </message>
    <message>
        <source>人机 新手</source>
        <translation>Bots Beginner</translation>
    </message>
    <message>
        <source>人机 一般</source>
        <translation>Bots Intermediate</translation>
    </message>
    <message>
        <source>云顶之弈 匹配</source>
        <translation>TFT Normal</translation>
    </message>
    <message>
        <source>云顶之弈 排位</source>
        <translation>TFT Ranked</translation>
    </message>
    <message>
        <source>云顶之弈 教学</source>
        <translation>TFT Tutorial</translation>
    </message>
    <message>
        <source>新手教程 一</source>
        <translation>Tutorial 1</translation>
    </message>
    <message>
        <source>新手教程 二</source>
        <translation>Tutorial 2</translation>
    </message>
    <message>
        <source>新手教程 三</source>
        <translation>Tutorial 3</translation>
    </message>
    <message>
        <source>红月决</source>
        <translation>Blood Hunt</translation>
    </message>
    <message>
        <source>暗星</source>
        <translation>Dark Star</translation>
    </message>
    <message>
        <source>极地大乱斗 人机</source>
        <translation>ARAM Bots</translation>
    </message>
    <message>
        <source>无限火力</source>
        <translation>URF</translation>
    </message>
    <message>
        <source>飞升争夺战</source>
        <translation>Ascension</translation>
    </message>
    <message>
        <source>魄罗大乱斗</source>
        <translation>Poro King</translation>
    </message>
    <message>
        <source>极地大乱斗 召唤师峡谷</source>
        <translation>ARAM on the Rift</translation>
    </message>
    <message>
        <source>怪兽入侵 狂袭</source>
        <translation>Invasion Onslaught</translation>
    </message>
    <message>
        <source>超频行动</source>
        <translation>Overcharge</translation>
    </message>
    <message>
        <source>冰雪无限火力</source>
        <translation>Snow URF</translation>
    </message>
    <message>
        <source>克隆大乱斗</source>
        <translation>One for All</translation>
    </message>
    <message>
        <source>奥德赛:淬炼 入门|一星</source>
        <translation>Odyssey: Intro</translation>
    </message>
    <message>
        <source>奥德赛:淬炼 学员|二星</source>
        <translation>Odyssey: Cadet</translation>
    </message>
    <message>
        <source>奥德赛:淬炼 组员|三星</source>
        <translation>Odyssey: Crewmember</translation>
    </message>
    <message>
        <source>奥德赛:淬炼 船长|四星</source>
        <translation>Odyssey: Captain</translation>
    </message>
    <message>
        <source>奥德赛:淬炼 狂袭|五星</source>
        <translation>Odyssey: Onslaught</translation>
    </message>
    <message>
        <source>极限闪击</source>
        <translation>Nexus Blitz</translation>
    </message>
    <message>
        <source>普通模式</source>
        <translation>Standard Modes</translation>
    </message>
    <message>
        <source>轮换游戏模式</source>
        <translation>Rotating Modes</translation>
    </message>
</context>
<context>
    <name>QueuesPanel</name>
    <message>
        <source>客户端中的名称：%1</source>
        <translation>Name in the client: %1</translation>
    </message>
    <message>
        <source>客户端目前提供此队列。</source>
        <translation>The client offers this queue now.</translation>
    </message>
    <message>
        <source>客户端目前未开放此队列。</source>
        <translation>The client does not open this queue now.</translation>
    </message>
    <message>
        <source>此账号不满足此队列的条件。</source>
        <translation>This account does not meet the queue&apos;s requirements.</translation>
    </message>
    <message>
        <source>客户端的队列列表中没有此队列。</source>
        <translation>The client&apos;s queue list does not have this queue.</translation>
    </message>
    <message>
        <source>未能读取客户端的队列列表</source>
        <translation>Could not read the client&apos;s queue list</translation>
    </message>
    <message>
        <source>客户端提供</source>
        <translation>Client&apos;s Queues</translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 个客户端提供的队列未列出</source>
        <translation>
            <numerusform>%n more queue from the client is not listed</numerusform>
            <numerusform>%n more queues from the client are not listed</numerusform>
        </translation>
    </message>
    <message>
        <source>（无名称）</source>
        <translation>(no name)</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>错误！</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>不支持SSL，请检查支持库或安装OpenSSL！</source>
        <translation>SSL is not supported: check the support libraries or install OpenSSL.</translation>
    </message>
</context>
</TS>
