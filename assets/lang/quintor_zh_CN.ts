<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>Quintor</name>
    <message>
        <source>spade</source>
        <translation>黑桃</translation>
    </message>
    <message>
        <source>heart</source>
        <translation>红桃</translation>
    </message>
    <message>
        <source>diamond</source>
        <translation>方块</translation>
    </message>
    <message>
        <source>club</source>
        <translation>梅花</translation>
    </message>
    <message>
        <source>invalid range string</source>
        <translation>无效的范围文本</translation>
    </message>
    <message>
        <source>The range of {src_pos} in stage {stage} is empty</source>
        <translation>{src_pos} 在 {stage} 阶段的范围为空</translation>
    </message>
    <message>
        <source>Allin</source>
        <translation>全下</translation>
    </message>
    <message>
        <source>Raise</source>
        <translation>加注</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>跟注</translation>
    </message>
    <message>
        <source>Fold</source>
        <translation>弃牌</translation>
    </message>
    <message>
        <source>User Define</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Bet</source>
        <translation>下注</translation>
    </message>
    <message>
        <source>Failed to find range for bb on facing rfi from {}</source>
        <translation>找不到大盲位面对 {} 开池加注时的范围</translation>
    </message>
    <message>
        <source>Failed to find range for {} on RFI </source>
        <translation>找不到 {} 开池加注的范围</translation>
    </message>
    <message>
        <source>Cannot write to the folder {}: {}</source>
        <translation>无法写入文件夹 {}：{}</translation>
    </message>
    <message>
        <source>Another build of these flops is running in {}</source>
        <translation>这些翻牌的另一个构建正在 {} 中运行</translation>
    </message>
    <message>
        <source>The build stopped: {}</source>
        <translation>构建已停止：{}</translation>
    </message>
    <message>
        <source>The spot is solved, but its solution could not be kept: {}</source>
        <translation>已求解完成，但无法保存求解结果：{}</translation>
    </message>
    <message>
        <source>The solved spot is not kept: cannot write to the folder {}: {}</source>
        <translation>求解结果不会保存：无法写入文件夹 {}：{}</translation>
    </message>
    <message>
        <source>Solver only support head-up match</source>
        <translation>求解器只支持单挑（两名玩家）的底池</translation>
    </message>
    <message>
        <source>Solver failed: {}</source>
        <translation>求解器失败：{}</translation>
    </message>
    <message>
        <source>Failed to get range for {} on stage:{}</source>
        <translation>无法获取 {} 在阶段 {} 的范围</translation>
    </message>
    <message>
        <source>Hero</source>
        <translation>英雄</translation>
    </message>
    <message>
        <source>Waiting solver...</source>
        <translation>等待求解器……</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Use presolved flop:{}</source>
        <translation>使用预解翻牌：{}</translation>
    </message>
    <message>
        <source>No similar presolved flop, please create first</source>
        <translation>没有相似的预解翻牌，请先创建</translation>
    </message>
    <message>
        <source>Select {} cards</source>
        <translation>请选择 {} 张牌</translation>
    </message>
    <message>
        <source>{} is already in play and cannot be picked</source>
        <translation>{} 已在牌面上，不能选择</translation>
    </message>
    <message>
        <source>{} is typed twice</source>
        <translation>{} 输入了两次</translation>
    </message>
    <message>
        <source>Enter Card Abbreviation Like JcQd</source>
        <translation>输入牌的缩写，如 JcQd</translation>
    </message>
    <message>
        <source>h Means heart suit, s means spade suit, d means diamond suit, c means club suit</source>
        <translation>h 表示红桃，s 表示黑桃，d 表示方块，c 表示梅花</translation>
    </message>
    <message>
        <source>Clear All (C)</source>
        <translation>全部清除 (C)</translation>
    </message>
    <message>
        <source>Flop Cards</source>
        <translation>翻牌</translation>
    </message>
    <message>
        <source>Turn Card</source>
        <translation>转牌</translation>
    </message>
    <message>
        <source>River Card</source>
        <translation>河牌</translation>
    </message>
    <message>
        <source>Quintor</source>
        <translation>Quintor</translation>
    </message>
    <message>
        <source>Pre-solved flops</source>
        <translation>预解翻牌</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Main Menu</source>
        <translation>主菜单</translation>
    </message>
    <message>
        <source>Open navigation menu</source>
        <translation>打开导航菜单</translation>
    </message>
    <message>
        <source>Switch between light and dark theme</source>
        <translation>切换浅色和深色主题</translation>
    </message>
    <message>
        <source>Show language menu</source>
        <translation>显示语言菜单</translation>
    </message>
    <message>
        <source>System Language</source>
        <translation>系统语言</translation>
    </message>
    <message>
        <source>Language:  {}</source>
        <translation>语言：  {}</translation>
    </message>
    <message>
        <source>The solver library {} could not be loaded: {}</source>
        <translation>无法加载求解器库 {}：{}</translation>
    </message>
    <message>
        <source>Set maximum cached files of flop solved</source>
        <translation>设置已解翻牌的最大缓存文件数</translation>
    </message>
    <message>
        <source>Set maximum thread number used by solver</source>
        <translation>设置求解器使用的最大线程数</translation>
    </message>
    <message>
        <source>Start Pot Size</source>
        <translation>起始底池</translation>
    </message>
    <message>
        <source>Effective Stack Size</source>
        <translation>有效筹码</translation>
    </message>
    <message>
        <source>Rake Rate</source>
        <translation>抽水比例</translation>
    </message>
    <message>
        <source>Rake Cap</source>
        <translation>抽水上限</translation>
    </message>
    <message>
        <source>Target exploitability</source>
        <translation>目标可剥削度</translation>
    </message>
    <message>
        <source>IP Flop Bet Size</source>
        <translation>IP 翻牌下注尺寸</translation>
    </message>
    <message>
        <source>OOP Flop Bet Size</source>
        <translation>OOP 翻牌下注尺寸</translation>
    </message>
    <message>
        <source>IP Flop Raise Size</source>
        <translation>IP 翻牌加注尺寸</translation>
    </message>
    <message>
        <source>OOP Flop Raise Size</source>
        <translation>OOP 翻牌加注尺寸</translation>
    </message>
    <message>
        <source>IP Turn Bet Size</source>
        <translation>IP 转牌下注尺寸</translation>
    </message>
    <message>
        <source>OOP Turn Bet Size</source>
        <translation>OOP 转牌下注尺寸</translation>
    </message>
    <message>
        <source>IP Turn Raise Size</source>
        <translation>IP 转牌加注尺寸</translation>
    </message>
    <message>
        <source>OOP Turn Raise Size</source>
        <translation>OOP 转牌加注尺寸</translation>
    </message>
    <message>
        <source>IP River Bet Size</source>
        <translation>IP 河牌下注尺寸</translation>
    </message>
    <message>
        <source>OOP River Bet Size</source>
        <translation>OOP 河牌下注尺寸</translation>
    </message>
    <message>
        <source>IP River Raise Size</source>
        <translation>IP 河牌加注尺寸</translation>
    </message>
    <message>
        <source>OOP River Raise Size</source>
        <translation>OOP 河牌加注尺寸</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>通用</translation>
    </message>
    <message>
        <source>Solver</source>
        <translation>求解器</translation>
    </message>
    <message>
        <source>Enable Light Theme</source>
        <translation>启用浅色主题</translation>
    </message>
    <message>
        <source>Remove full raise card on calling position range</source>
        <translation>从跟注位置的范围中移除纯加注的手牌</translation>
    </message>
    <message>
        <source>Pot and stack from the action line</source>
        <translation>底池和筹码取自行动线</translation>
    </message>
    <message>
        <source>Pot {pot} BB · {behind} BB behind</source>
        <translation>底池 {pot} BB · 后手 {behind} BB</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Cache Size: {}</source>
        <translation>缓存大小：{}</translation>
    </message>
    <message>
        <source>Presolved flops in {}</source>
        <translation>预解翻牌位于 {}</translation>
    </message>
    <message>
        <source>Single Raise Pot</source>
        <translation>单次加注底池</translation>
    </message>
    <message>
        <source>{} of {} flops</source>
        <translation>{}/{} 个翻牌</translation>
    </message>
    <message>
        <source>about {} left</source>
        <translation>约剩 {}</translation>
    </message>
    <message>
        <source>Success,total time: {}</source>
        <translation>成功，总用时：{}</translation>
    </message>
    <message>
        <source>User Cancel</source>
        <translation>用户取消</translation>
    </message>
    <message>
        <source>Waiting to build</source>
        <translation>等待构建</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Max Player</source>
        <translation>牌桌人数</translation>
    </message>
    <message>
        <source>Match Type</source>
        <translation>牌局类型</translation>
    </message>
    <message>
        <source>Max BB</source>
        <translation>筹码深度</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Preflop Stage</source>
        <translation>翻牌前阶段</translation>
    </message>
    <message>
        <source>Flop Cards Count</source>
        <translation>翻牌数量</translation>
    </message>
    <message>
        <source>Build Status</source>
        <translation>构建状态</translation>
    </message>
    <message>
        <source>Match Setting</source>
        <translation>牌局设置</translation>
    </message>
    <message>
        <source>Head-up Selection</source>
        <translation>单挑选择</translation>
    </message>
    <message>
        <source>Preflop Stage Selection</source>
        <translation>翻牌前阶段选择</translation>
    </message>
    <message>
        <source>Flop Subset Selection</source>
        <translation>翻牌集合选择</translation>
    </message>
    <message>
        <source>Building List</source>
        <translation>构建列表</translation>
    </message>
    <message>
        <source>184 subsets</source>
        <translation>184 个子集翻牌</translation>
    </message>
    <message>
        <source>Full 1755 flops</source>
        <translation>全部 1755 个翻牌</translation>
    </message>
    <message>
        <source>Select Root Directory</source>
        <translation>选择根目录</translation>
    </message>
    <message>
        <source>Build presolved flops</source>
        <translation>构建预解翻牌</translation>
    </message>
    <message>
        <source>Flop Cache Directory</source>
        <translation>翻牌缓存目录</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总计</translation>
    </message>
    <message>
        <source>Delete Cache</source>
        <translation>删除缓存</translation>
    </message>
    <message>
        <source>Please select subset first</source>
        <translation>请先选择翻牌集合</translation>
    </message>
    <message>
        <source>Are you sure to delete this cache?</source>
        <translation>确定要删除此缓存吗？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <comment>row number</comment>
        <translation>序号</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>手牌</translation>
    </message>
    <message>
        <source>Strategy</source>
        <translation>策略</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Show action color based on random:{}</source>
        <translation>按随机数显示行动颜色：{}</translation>
    </message>
    <message>
        <source>Build Preflop Range</source>
        <translation>构建翻牌前范围</translation>
    </message>
    <message>
        <source>{stage} Active Players: </source>
        <translation>{stage}在局玩家：</translation>
    </message>
    <message>
        <source>Solving Flop</source>
        <translation>正在求解翻牌</translation>
    </message>
    <message>
        <source>The actual flop is solved, it can replace current approximate one</source>
        <translation>实际翻牌已求解完成，可替换当前的近似解</translation>
    </message>
    <message>
        <source>RFI</source>
        <translation>开池加注</translation>
    </message>
    <message>
        <source>FaceRFI</source>
        <translation>面对开池加注</translation>
    </message>
    <message>
        <source>Face3Bet</source>
        <translation>面对3bet</translation>
    </message>
    <message>
        <source>Face4Bet</source>
        <translation>面对4bet</translation>
    </message>
    <message>
        <source>Face5Bet</source>
        <translation>面对5bet</translation>
    </message>
    <message>
        <source>FaceAllin</source>
        <translation>面对全下</translation>
    </message>
    <message>
        <source>FaceLimp</source>
        <translation>面对溜入</translation>
    </message>
    <message>
        <source>Hero range raise first in (RFI)  at :  {}</source>
        <translation>英雄在 {} 的开池加注（RFI）范围</translation>
    </message>
    <message>
        <source>Hero range {faceaction} From {vallian}  at {pos}</source>
        <translation>英雄在 {pos} 的范围：{faceaction}（对手 {vallian}）</translation>
    </message>
    <message>
        <source>Random Number:</source>
        <translation>随机数：</translation>
    </message>
    <message>
        <source>3Bet Pot</source>
        <translation>3bet底池</translation>
    </message>
    <message>
        <source>BB vs UTG</source>
        <translation>大盲对枪口</translation>
    </message>
    <message>
        <source>BB vs Button</source>
        <translation>大盲对按钮</translation>
    </message>
    <message>
        <source>Multiple Selection Mode</source>
        <translation>多选模式</translation>
    </message>
    <message>
        <source>Copy The Whole Range of {src_max}BB To</source>
        <translation>复制 {src_max}BB 的全部范围到</translation>
    </message>
    <message>
        <source>Clear Current Ranges</source>
        <translation>清除当前范围</translation>
    </message>
    <message>
        <source>Use Default Ranges</source>
        <translation>使用默认范围</translation>
    </message>
    <message>
        <source>Reset Selection</source>
        <translation>重置所选</translation>
    </message>
    <message>
        <source>Copy Range From</source>
        <translation>复制范围自</translation>
    </message>
    <message>
        <source>Set Range</source>
        <translation>设置范围</translation>
    </message>
    <message>
        <source>Range like A2+,KTo+,K5s+,55-AA,22,43s:0.2</source>
        <translation>范围如 A2+,KTo+,K5s+,55-AA,22,43s:0.2</translation>
    </message>
    <message>
        <source>Copy Current Hero Stage &apos;{}&apos; From</source>
        <translation>复制当前英雄阶段“{}”的范围自</translation>
    </message>
    <message>
        <source>Bet Size</source>
        <translation>下注尺寸</translation>
    </message>
    <message>
        <source>Set tag: </source>
        <translation>设置标签：</translation>
    </message>
    <message>
        <source>Tight</source>
        <translation>紧</translation>
    </message>
    <message>
        <source>Loose</source>
        <translation>松</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Please input range first</source>
        <translation>请先输入范围</translation>
    </message>
    <message>
        <source>failed to load ranges from path:{}</source>
        <translation>无法从路径加载范围：{}</translation>
    </message>
    <message>
        <source>Save successfully</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>Failed to save</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>RaiseFold</source>
        <translation>加注/弃牌</translation>
    </message>
    <message>
        <source>RaiseCallFold</source>
        <translation>加注/跟注/弃牌</translation>
    </message>
    <message>
        <source>RaiseAllinCallFold</source>
        <translation>加注/全下/跟注/弃牌</translation>
    </message>
    <message>
        <source>RaiseCall</source>
        <translation>加注/跟注</translation>
    </message>
    <message>
        <source>CallFold</source>
        <translation>跟注/弃牌</translation>
    </message>
    <message>
        <source>New hand</source>
        <translation>新的一手</translation>
    </message>
    <message>
        <source>Preflop</source>
        <translation>翻牌前</translation>
    </message>
    <message>
        <source>Flop</source>
        <translation>翻牌圈</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>转牌圈</translation>
    </message>
    <message>
        <source>River</source>
        <translation>河牌圈</translation>
    </message>
    <message>
        <source>Flop Active Players: </source>
        <translation>翻牌圈在局玩家：</translation>
    </message>
    <message>
        <source>Turn Active Players: </source>
        <translation>转牌圈在局玩家：</translation>
    </message>
    <message>
        <source>River Active Players: </source>
        <translation>河牌圈在局玩家：</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>过牌</translation>
    </message>
    <message>
        <source>Cash</source>
        <translation>现金局</translation>
    </message>
    <message>
        <source>{match} {players}Max {bb}BB No.{no}</source>
        <translation>{match} {players}人桌 {bb}BB 第{no}桌</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>恢复默认值</translation>
    </message>
    <message>
        <source>Cache Size</source>
        <translation>缓存大小</translation>
    </message>
    <message>
        <source>Copy successfully</source>
        <translation>复制成功</translation>
    </message>
    <message>
        <source>Please select a range to copy</source>
        <translation>请先选择要复制的范围</translation>
    </message>
    <message>
        <source>Please select one next destination maxbb first</source>
        <translation>请先选择目标筹码深度</translation>
    </message>
    <message>
        <source>Exception: </source>
        <translation>出错：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>{} names no card: type a rank and a suit, like Jc</source>
        <translation>“{}”不是牌：请输入点数和花色，如 Jc</translation>
    </message>
    <message>
        <source>{} Max</source>
        <translation>{}人桌</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>The solver plays heads-up spots: more than two players reached this flop.</source>
        <translation>求解器只计算单挑（两名玩家）的局面：这个翻牌有两名以上玩家。</translation>
    </message>
    <message>
        <source>Building the game…</source>
        <translation>正在构建博弈树…</translation>
    </message>
    <message>
        <source>Iteration {iterations}</source>
        <translation>第 {iterations} 次迭代</translation>
    </message>
    <message>
        <source>Exploitability not measured yet</source>
        <translation>可剥削度尚未测量</translation>
    </message>
    <message>
        <source>Exploitability {value}% of the pot · target {target}%</source>
        <translation>可剥削度 底池的 {value}% · 目标 {target}%</translation>
    </message>
    <message>
        <source>time left unknown</source>
        <translation>剩余时间未知</translation>
    </message>
    <message>
        <source>about {left} left</source>
        <translation>约剩 {left}</translation>
    </message>
    <message>
        <source>{elapsed} elapsed</source>
        <translation>已用 {elapsed}</translation>
    </message>
    <message>
        <source>Memory {memory}</source>
        <translation>内存 {memory}</translation>
    </message>
    <message>
        <source>Stopped at {value}% of the pot · target {target}%</source>
        <translation>已停止：可剥削度为底池的 {value}% · 目标 {target}%</translation>
    </message>
    <message>
        <source>Stopped; exploitability not measured</source>
        <translation>已停止，可剥削度未测量</translation>
    </message>
    <message>
        <source>Solved to {value}% of the pot</source>
        <translation>已求解至可剥削度为底池的 {value}%</translation>
    </message>
    <message>
        <source>Settings changed since this spot was solved; they apply to the next solve.</source>
        <translation>此局面求解后设置已更改，将用于下一次求解。</translation>
    </message>
    <message>
        <source>Straight flush</source>
        <translation>同花顺</translation>
    </message>
    <message>
        <source>Quads</source>
        <translation>四条</translation>
    </message>
    <message>
        <source>Full house</source>
        <translation>葫芦</translation>
    </message>
    <message>
        <source>Flush</source>
        <translation>同花</translation>
    </message>
    <message>
        <source>Straight</source>
        <translation>顺子</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>暗三</translation>
    </message>
    <message>
        <source>Trips</source>
        <translation>明三</translation>
    </message>
    <message>
        <source>Two pair</source>
        <translation>两对</translation>
    </message>
    <message>
        <source>Overpair</source>
        <translation>超对</translation>
    </message>
    <message>
        <source>Top pair</source>
        <translation>顶对</translation>
    </message>
    <message>
        <source>Second pair</source>
        <translation>第二对</translation>
    </message>
    <message>
        <source>Third pair and lower</source>
        <translation>第三对及以下</translation>
    </message>
    <message>
        <source>Underpair</source>
        <translation>低对</translation>
    </message>
    <message>
        <source>Ace high</source>
        <translation>A高</translation>
    </message>
    <message>
        <source>No made hand</source>
        <translation>未成牌</translation>
    </message>
    <message>
        <source>Flush draw</source>
        <translation>同花听牌</translation>
    </message>
    <message>
        <source>Open-ended straight draw</source>
        <translation>两头顺子听牌</translation>
    </message>
    <message>
        <source>Gutshot</source>
        <translation>卡顺听牌</translation>
    </message>
    <message>
        <source>Backdoor flush draw</source>
        <translation>后门同花听牌</translation>
    </message>
    <message>
        <source>Overcards</source>
        <translation>高张</translation>
    </message>
    <message>
        <source>Not solved</source>
        <translation>未求解</translation>
    </message>
    <message>
        <source>not enough memory for this solve: it needs {needs}, the machine has {available} available; use fewer bet sizes or narrower ranges</source>
        <translation>内存不足，无法求解：需要 {needs}，本机可用 {available}；请减少下注尺寸或缩小范围</translation>
    </message>
    <message>
        <source>not enough memory for this solve: it needs {needs}, the machine has {available} available; compressed storage would need about {compressed}</source>
        <translation>内存不足，无法求解：需要 {needs}，本机可用 {available}；压缩存储约需 {compressed}</translation>
    </message>
    <message>
        <source>Whole range</source>
        <translation>整个范围</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Combos</source>
        <translation>组合数</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>占比</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>策略分布</translation>
    </message>
    <message>
        <source>{seat} to act</source>
        <translation>{seat} 行动</translation>
    </message>
    <message>
        <source>{seat} range</source>
        <translation>{seat} 范围</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Save CSV</source>
        <translation>保存 CSV</translation>
    </message>
    <message>
        <source>Range summary</source>
        <translation>范围概览</translation>
    </message>
    <message>
        <source>Hands</source>
        <translation>手牌</translation>
    </message>
    <message>
        <source>Copied to the clipboard</source>
        <translation>已复制到剪贴板</translation>
    </message>
    <message>
        <source>Saved {path}</source>
        <translation>已保存 {path}</translation>
    </message>
    <message>
        <source>The CSV file could not be saved</source>
        <translation>无法保存 CSV 文件</translation>
    </message>
    <message>
        <source>Equity chart</source>
        <translation>权益分布图</translation>
    </message>
    <message>
        <source>Some settings could not be read and are back to their defaults; the old settings file is kept as {path}</source>
        <translation>部分设置无法读取，已恢复为默认值；原设置文件保留为 {path}</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>报告</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组</translation>
    </message>
    <message>
        <source>Flops</source>
        <translation>翻牌</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>权重</translation>
    </message>
    <message>
        <source>Situation</source>
        <translation>局面</translation>
    </message>
    <message>
        <source>Choose folder…</source>
        <translation>选择文件夹…</translation>
    </message>
    <message>
        <source>Texture groups</source>
        <translation>牌面分组</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>导出 CSV</translation>
    </message>
    <message>
        <source>Reading the report…</source>
        <translation>正在读取报告…</translation>
    </message>
    <message>
        <source>The report cannot be made: {}</source>
        <translation>无法生成报告：{}</translation>
    </message>
    <message>
        <source>{}: {} solved flops, standing for {} of {} flops; {} files left out</source>
        <translation>{}：已解 {} 个翻牌，代表 {} 个（共 {} 个）翻牌；{} 个文件未纳入</translation>
    </message>
    <message>
        <source>Pick a situation folder to see its report.</source>
        <translation>选择一个局面文件夹以查看其报告。</translation>
    </message>
    <message>
        <source>Saved to {}</source>
        <translation>已保存到 {}</translation>
    </message>
    <message>
        <source>Cannot save to {}: {}</source>
        <translation>无法保存到 {}：{}</translation>
    </message>
    <message>
        <source>Export PNG</source>
        <translation>导出 PNG</translation>
    </message>
    <message>
        <source>Cannot open the flop: the folder {} is not named as a situation of the flop cache, so its table and preflop line are unknown</source>
        <translation>无法打开该翻牌：文件夹 {} 不是按翻牌缓存的局面命名的，无法得知其牌桌与翻前行动线</translation>
    </message>
    <message>
        <source>Cannot open the flop: {} is not a flop's solution file</source>
        <translation>无法打开该翻牌：{} 不是翻牌的解文件</translation>
    </message>
    <message>
        <source>Cannot open the flop while ranges are being built on this tab</source>
        <translation>此标签页正在构建范围，无法打开翻牌</translation>
    </message>
    <message>
        <source>Cannot open the flop: {}</source>
        <translation>无法打开该翻牌：{}</translation>
    </message>
    <message>
        <source>Cannot open the flop: the preflop line of {} cannot be played at this table</source>
        <translation>无法打开该翻牌：{} 的翻前行动线无法在此牌桌上进行</translation>
    </message>
    <message>
        <source>Double-click a flop to open it on the analysis page</source>
        <translation>双击翻牌即可在分析页打开</translation>
    </message>
    <message>
        <source>OOP EQ</source>
        <translation>OOP 权益</translation>
    </message>
    <message>
        <source>OOP EV</source>
        <translation>OOP EV</translation>
    </message>
    <message>
        <source>OOP EQR</source>
        <translation>OOP 权益实现率</translation>
    </message>
    <message>
        <source>IP EQ</source>
        <translation>IP 权益</translation>
    </message>
    <message>
        <source>IP EV</source>
        <translation>IP EV</translation>
    </message>
    <message>
        <source>IP EQR</source>
        <translation>IP 权益实现率</translation>
    </message>
    <message>
        <source>After check {}</source>
        <translation>过牌后 {}</translation>
    </message>
    <message>
        <source>Root {}</source>
        <translation>首个决策 {}</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>High card</source>
        <translation>最大牌</translation>
    </message>
    <message>
        <source>Pairing</source>
        <translation>对子结构</translation>
    </message>
    <message>
        <source>Suits</source>
        <translation>花色</translation>
    </message>
    <message>
        <source>Connectedness</source>
        <translation>连接性</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>高牌等级</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>牌族</translation>
    </message>
    <message>
        <source>Open-ended draws</source>
        <translation>两头顺听牌数</translation>
    </message>
    <message>
        <source>All flops</source>
        <translation>全部翻牌</translation>
    </message>
    <message>
        <source>9 and lower</source>
        <translation>9 及以下</translation>
    </message>
    <message>
        <source>Unpaired</source>
        <translation>无对子</translation>
    </message>
    <message>
        <source>Paired</source>
        <translation>成对</translation>
    </message>
    <message>
        <source>Rainbow</source>
        <translation>彩虹面</translation>
    </message>
    <message>
        <source>Two-tone</source>
        <translation>双色面</translation>
    </message>
    <message>
        <source>Monotone</source>
        <translation>单色面</translation>
    </message>
    <message>
        <source>Straight possible</source>
        <translation>可成顺子</translation>
    </message>
    <message>
        <source>Open-ended</source>
        <translation>有两头顺听牌</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>不连接</translation>
    </message>
    <message>
        <source>ZeroStraight</source>
        <translation>无顺子</translation>
    </message>
    <message>
        <source>OneStraight</source>
        <translation>1 种顺子</translation>
    </message>
    <message>
        <source>TwoStraight</source>
        <translation>2 种顺子</translation>
    </message>
    <message>
        <source>ThreeStraight</source>
        <translation>3 种顺子</translation>
    </message>
    <message>
        <source>Cannot open the flop: the ranges it was solved with ({}) are missing</source>
        <translation>无法打开该翻牌：求解时所用的范围（{}）缺失</translation>
    </message>
    <message>
        <source>Flops of {}</source>
        <translation>{} 的翻牌</translation>
    </message>
    <message>
        <source>Click a group to list only its flops; click it again to list all</source>
        <translation>点击分组只列出其翻牌；再次点击列出全部</translation>
    </message>
    <message>
        <source>+{count} more</source>
        <translation>另外 {count} 个</translation>
    </message>
    <message>
        <source>This solution was loaded from a file and cannot take locks: solve the spot anew to lock it</source>
        <translation>此解来自已保存的文件，无法锁定：请重新求解此局面后再锁定</translation>
    </message>
    <message>
        <source>Wait for the solve to finish</source>
        <translation>请等待求解完成</translation>
    </message>
    <message>
        <source>Solve the spot first</source>
        <translation>请先求解此局面</translation>
    </message>
    <message>
        <source>Choose a node where a player acts</source>
        <translation>请选择一名玩家行动的节点</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>根节点</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>节点</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>玩家</translation>
    </message>
    <message>
        <source>Root EV (BB) unlocked → locked: {figures}</source>
        <translation>根节点 EV（BB）未锁定 → 锁定后：{figures}</translation>
    </message>
    <message>
        <source>Lock {seat}&apos;s strategy at this node</source>
        <translation>锁定 {seat} 在此节点的策略</translation>
    </message>
    <message>
        <source>Hands:</source>
        <translation>手牌：</translation>
    </message>
    <message>
        <source>Press classes on the grid to choose them</source>
        <translation>在网格上点击手牌类别以选择</translation>
    </message>
    <message>
        <source>Single hands: press a hand to leave it out of the lock</source>
        <translation>具体手牌：点击某一手牌可将其排除在锁定之外</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Locks</source>
        <translation>锁定列表</translation>
    </message>
    <message>
        <source>Solve again</source>
        <translation>重新求解</translation>
    </message>
    <message>
        <source>Edit strategy</source>
        <translation>编辑策略</translation>
    </message>
    <message>
        <source>Change vs unlocked</source>
        <translation>与未锁定相比的变化</translation>
    </message>
    <message>
        <source>Not in the unlocked solution&apos;s range here</source>
        <translation>未锁定的解在此处的范围中没有该手牌</translation>
    </message>
    <message>
        <source>Unlocked → locked:</source>
        <translation>未锁定 → 锁定后：</translation>
    </message>
</context>
</TS>
