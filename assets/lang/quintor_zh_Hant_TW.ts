<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hant_TW" sourcelanguage="en_US">
<context>
    <name>Quintor</name>
    <message>
        <source>spade</source>
        <translation>黑桃</translation>
    </message>
    <message>
        <source>heart</source>
        <translation>紅心</translation>
    </message>
    <message>
        <source>diamond</source>
        <translation>方塊</translation>
    </message>
    <message>
        <source>club</source>
        <translation>梅花</translation>
    </message>
    <message>
        <source>invalid range string</source>
        <translation>無效的範圍文字</translation>
    </message>
    <message>
        <source>The range of {src_pos} in stage {stage} is empty</source>
        <translation>{src_pos} 在 {stage} 階段的範圍為空</translation>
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
        <translation>棄牌</translation>
    </message>
    <message>
        <source>User Define</source>
        <translation>自訂</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Bet</source>
        <translation>下注</translation>
    </message>
    <message>
        <source>Failed to find range for bb on facing rfi from {}</source>
        <translation>找不到大盲位面對 {} 開池加注時的範圍</translation>
    </message>
    <message>
        <source>Failed to find range for {} on RFI </source>
        <translation>找不到 {} 開池加注的範圍</translation>
    </message>
    <message>
        <source>Cannot write to the folder {}: {}</source>
        <translation>無法寫入資料夾 {}：{}</translation>
    </message>
    <message>
        <source>Another build of these flops is running in {}</source>
        <translation>這些翻牌的另一個建置正在 {} 中執行</translation>
    </message>
    <message>
        <source>The build stopped: {}</source>
        <translation>建置已停止：{}</translation>
    </message>
    <message>
        <source>The spot is solved, but its solution could not be kept: {}</source>
        <translation>已求解完成，但無法保存求解結果：{}</translation>
    </message>
    <message>
        <source>The solved spot is not kept: cannot write to the folder {}: {}</source>
        <translation>求解結果不會保存：無法寫入資料夾 {}：{}</translation>
    </message>
    <message>
        <source>Solver only support head-up match</source>
        <translation>求解器只支援單挑（兩名玩家）的底池</translation>
    </message>
    <message>
        <source>Solver failed: {}</source>
        <translation>求解器失敗：{}</translation>
    </message>
    <message>
        <source>Failed to get range for {} on stage:{}</source>
        <translation>無法取得 {} 在階段 {} 的範圍</translation>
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
        <translation>關閉</translation>
    </message>
    <message>
        <source>Use presolved flop:{}</source>
        <translation>使用預解翻牌：{}</translation>
    </message>
    <message>
        <source>No similar presolved flop, please create first</source>
        <translation>沒有相似的預解翻牌，請先建立</translation>
    </message>
    <message>
        <source>Select {} cards</source>
        <translation>請選擇 {} 張牌</translation>
    </message>
    <message>
        <source>{} is already in play and cannot be picked</source>
        <translation>{} 已在牌面上，不能選擇</translation>
    </message>
    <message>
        <source>{} is typed twice</source>
        <translation>{} 輸入了兩次</translation>
    </message>
    <message>
        <source>Enter Card Abbreviation Like JcQd</source>
        <translation>輸入牌的縮寫，如 JcQd</translation>
    </message>
    <message>
        <source>h Means heart suit, s means spade suit, d means diamond suit, c means club suit</source>
        <translation>h 表示紅心，s 表示黑桃，d 表示方塊，c 表示梅花</translation>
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
        <translation>轉牌</translation>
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
        <translation>預解翻牌</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Main Menu</source>
        <translation>主選單</translation>
    </message>
    <message>
        <source>Open navigation menu</source>
        <translation>開啟導覽選單</translation>
    </message>
    <message>
        <source>Switch between light and dark theme</source>
        <translation>切換淺色與深色主題</translation>
    </message>
    <message>
        <source>Show language menu</source>
        <translation>顯示語言選單</translation>
    </message>
    <message>
        <source>System Language</source>
        <translation>系統語言</translation>
    </message>
    <message>
        <source>Language:  {}</source>
        <translation>語言：  {}</translation>
    </message>
    <message>
        <source>The solver library {} could not be loaded: {}</source>
        <translation>無法載入求解器程式庫 {}：{}</translation>
    </message>
    <message>
        <source>Set maximum cached files of flop solved</source>
        <translation>設定已解翻牌的最大快取檔案數</translation>
    </message>
    <message>
        <source>Set maximum thread number used by solver</source>
        <translation>設定求解器使用的最大執行緒數</translation>
    </message>
    <message>
        <source>Start Pot Size</source>
        <translation>起始底池</translation>
    </message>
    <message>
        <source>Effective Stack Size</source>
        <translation>有效籌碼</translation>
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
        <translation>目標可剝削度</translation>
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
        <translation>IP 轉牌下注尺寸</translation>
    </message>
    <message>
        <source>OOP Turn Bet Size</source>
        <translation>OOP 轉牌下注尺寸</translation>
    </message>
    <message>
        <source>IP Turn Raise Size</source>
        <translation>IP 轉牌加注尺寸</translation>
    </message>
    <message>
        <source>OOP Turn Raise Size</source>
        <translation>OOP 轉牌加注尺寸</translation>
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
        <translation>一般</translation>
    </message>
    <message>
        <source>Solver</source>
        <translation>求解器</translation>
    </message>
    <message>
        <source>Enable Light Theme</source>
        <translation>啟用淺色主題</translation>
    </message>
    <message>
        <source>Remove full raise card on calling position range</source>
        <translation>從跟注位置的範圍中移除純加注的手牌</translation>
    </message>
    <message>
        <source>Pot and stack from the action line</source>
        <translation>底池和籌碼取自行動線</translation>
    </message>
    <message>
        <source>Pot {pot} BB · {behind} BB behind</source>
        <translation>底池 {pot} BB · 後手 {behind} BB</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Cache Size: {}</source>
        <translation>快取大小：{}</translation>
    </message>
    <message>
        <source>Presolved flops in {}</source>
        <translation>預解翻牌位於 {}</translation>
    </message>
    <message>
        <source>Single Raise Pot</source>
        <translation>單次加注底池</translation>
    </message>
    <message>
        <source>{} of {} flops</source>
        <translation>{}/{} 個翻牌</translation>
    </message>
    <message>
        <source>about {} left</source>
        <translation>約剩 {}</translation>
    </message>
    <message>
        <source>Success,total time: {}</source>
        <translation>成功，總用時：{}</translation>
    </message>
    <message>
        <source>User Cancel</source>
        <translation>使用者取消</translation>
    </message>
    <message>
        <source>Waiting to build</source>
        <translation>等待建置</translation>
    </message>
    <message>
        <source>No</source>
        <comment>row number</comment>
        <translation>序號</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Max Player</source>
        <translation>牌桌人數</translation>
    </message>
    <message>
        <source>Match Type</source>
        <translation>牌局類型</translation>
    </message>
    <message>
        <source>Max BB</source>
        <translation>籌碼深度</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Preflop Stage</source>
        <translation>翻牌前階段</translation>
    </message>
    <message>
        <source>Flop Cards Count</source>
        <translation>翻牌數量</translation>
    </message>
    <message>
        <source>Build Status</source>
        <translation>建置狀態</translation>
    </message>
    <message>
        <source>Match Setting</source>
        <translation>牌局設定</translation>
    </message>
    <message>
        <source>Head-up Selection</source>
        <translation>單挑選擇</translation>
    </message>
    <message>
        <source>Preflop Stage Selection</source>
        <translation>翻牌前階段選擇</translation>
    </message>
    <message>
        <source>Flop Subset Selection</source>
        <translation>翻牌集合選擇</translation>
    </message>
    <message>
        <source>Building List</source>
        <translation>建置清單</translation>
    </message>
    <message>
        <source>184 subsets</source>
        <translation>184 個子集翻牌</translation>
    </message>
    <message>
        <source>Full 1755 flops</source>
        <translation>全部 1755 個翻牌</translation>
    </message>
    <message>
        <source>Select Root Directory</source>
        <translation>選擇根目錄</translation>
    </message>
    <message>
        <source>Build presolved flops</source>
        <translation>建置預解翻牌</translation>
    </message>
    <message>
        <source>Flop Cache Directory</source>
        <translation>翻牌快取目錄</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>總計</translation>
    </message>
    <message>
        <source>Delete Cache</source>
        <translation>刪除快取</translation>
    </message>
    <message>
        <source>Please select subset first</source>
        <translation>請先選擇翻牌集合</translation>
    </message>
    <message>
        <source>Are you sure to delete this cache?</source>
        <translation>確定要刪除此快取嗎？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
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
        <translation>標籤</translation>
    </message>
    <message>
        <source>Show action color based on random:{}</source>
        <translation>依亂數顯示行動顏色：{}</translation>
    </message>
    <message>
        <source>Build Preflop Range</source>
        <translation>建立翻牌前範圍</translation>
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
        <translation>實際翻牌已求解完成，可取代目前的近似解</translation>
    </message>
    <message>
        <source>RFI</source>
        <translation>開池加注</translation>
    </message>
    <message>
        <source>FaceRFI</source>
        <translation>面對開池加注</translation>
    </message>
    <message>
        <source>Face3Bet</source>
        <translation>面對3bet</translation>
    </message>
    <message>
        <source>Face4Bet</source>
        <translation>面對4bet</translation>
    </message>
    <message>
        <source>Face5Bet</source>
        <translation>面對5bet</translation>
    </message>
    <message>
        <source>FaceAllin</source>
        <translation>面對全下</translation>
    </message>
    <message>
        <source>FaceLimp</source>
        <translation>面對溜入</translation>
    </message>
    <message>
        <source>Hero range raise first in (RFI)  at :  {}</source>
        <translation>英雄在 {} 的開池加注（RFI）範圍</translation>
    </message>
    <message>
        <source>Hero range {faceaction} From {vallian}  at {pos}</source>
        <translation>英雄在 {pos} 的範圍：{faceaction}（對手 {vallian}）</translation>
    </message>
    <message>
        <source>Random Number:</source>
        <translation>亂數：</translation>
    </message>
    <message>
        <source>3Bet Pot</source>
        <translation>3bet底池</translation>
    </message>
    <message>
        <source>BB vs UTG</source>
        <translation>大盲對槍口</translation>
    </message>
    <message>
        <source>BB vs Button</source>
        <translation>大盲對按鈕</translation>
    </message>
    <message>
        <source>Multiple Selection Mode</source>
        <translation>多選模式</translation>
    </message>
    <message>
        <source>Copy The Whole Range of {src_max}BB To</source>
        <translation>複製 {src_max}BB 的全部範圍到</translation>
    </message>
    <message>
        <source>Clear Current Ranges</source>
        <translation>清除目前範圍</translation>
    </message>
    <message>
        <source>Use Default Ranges</source>
        <translation>使用預設範圍</translation>
    </message>
    <message>
        <source>Reset Selection</source>
        <translation>重設所選</translation>
    </message>
    <message>
        <source>Copy Range From</source>
        <translation>複製範圍自</translation>
    </message>
    <message>
        <source>Set Range</source>
        <translation>設定範圍</translation>
    </message>
    <message>
        <source>Range like A2+,KTo+,K5s+,55-AA,22,43s:0.2</source>
        <translation>範圍如 A2+,KTo+,K5s+,55-AA,22,43s:0.2</translation>
    </message>
    <message>
        <source>Copy Current Hero Stage &apos;{}&apos; From</source>
        <translation>複製目前英雄階段「{}」的範圍自</translation>
    </message>
    <message>
        <source>Bet Size</source>
        <translation>下注尺寸</translation>
    </message>
    <message>
        <source>Set tag: </source>
        <translation>設定標籤：</translation>
    </message>
    <message>
        <source>Tight</source>
        <translation>緊</translation>
    </message>
    <message>
        <source>Loose</source>
        <translation>鬆</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Please input range first</source>
        <translation>請先輸入範圍</translation>
    </message>
    <message>
        <source>failed to load ranges from path:{}</source>
        <translation>無法從路徑載入範圍：{}</translation>
    </message>
    <message>
        <source>Save successfully</source>
        <translation>儲存成功</translation>
    </message>
    <message>
        <source>Failed to save</source>
        <translation>儲存失敗</translation>
    </message>
    <message>
        <source>RaiseFold</source>
        <translation>加注/棄牌</translation>
    </message>
    <message>
        <source>RaiseCallFold</source>
        <translation>加注/跟注/棄牌</translation>
    </message>
    <message>
        <source>RaiseAllinCallFold</source>
        <translation>加注/全下/跟注/棄牌</translation>
    </message>
    <message>
        <source>RaiseCall</source>
        <translation>加注/跟注</translation>
    </message>
    <message>
        <source>CallFold</source>
        <translation>跟注/棄牌</translation>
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
        <translation>轉牌圈</translation>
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
        <translation>轉牌圈在局玩家：</translation>
    </message>
    <message>
        <source>River Active Players: </source>
        <translation>河牌圈在局玩家：</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>過牌</translation>
    </message>
    <message>
        <source>Cash</source>
        <translation>現金局</translation>
    </message>
    <message>
        <source>{match} {players}Max {bb}BB No.{no}</source>
        <translation>{match} {players}人桌 {bb}BB 第{no}桌</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>恢復預設值</translation>
    </message>
    <message>
        <source>Cache Size</source>
        <translation>快取大小</translation>
    </message>
    <message>
        <source>Copy successfully</source>
        <translation>複製成功</translation>
    </message>
    <message>
        <source>Please select a range to copy</source>
        <translation>請先選擇要複製的範圍</translation>
    </message>
    <message>
        <source>Please select one next destination maxbb first</source>
        <translation>請先選擇目標籌碼深度</translation>
    </message>
    <message>
        <source>Exception: </source>
        <translation>出錯：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>{} names no card: type a rank and a suit, like Jc</source>
        <translation>「{}」不是牌：請輸入點數和花色，如 Jc</translation>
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
        <translation>重試</translation>
    </message>
    <message>
        <source>The solver plays heads-up spots: more than two players reached this flop.</source>
        <translation>求解器只計算單挑（兩名玩家）的局面：這個翻牌有兩名以上玩家。</translation>
    </message>
    <message>
        <source>Building the game…</source>
        <translation>正在建構賽局樹…</translation>
    </message>
    <message>
        <source>Iteration {iterations}</source>
        <translation>第 {iterations} 次迭代</translation>
    </message>
    <message>
        <source>Exploitability not measured yet</source>
        <translation>可剝削度尚未測量</translation>
    </message>
    <message>
        <source>Exploitability {value}% of the pot · target {target}%</source>
        <translation>可剝削度 底池的 {value}% · 目標 {target}%</translation>
    </message>
    <message>
        <source>time left unknown</source>
        <translation>剩餘時間未知</translation>
    </message>
    <message>
        <source>about {left} left</source>
        <translation>約剩 {left}</translation>
    </message>
    <message>
        <source>{elapsed} elapsed</source>
        <translation>已用 {elapsed}</translation>
    </message>
    <message>
        <source>Memory {memory}</source>
        <translation>記憶體 {memory}</translation>
    </message>
    <message>
        <source>Stopped at {value}% of the pot · target {target}%</source>
        <translation>已停止：可剝削度為底池的 {value}% · 目標 {target}%</translation>
    </message>
    <message>
        <source>Stopped; exploitability not measured</source>
        <translation>已停止，可剝削度未測量</translation>
    </message>
    <message>
        <source>Solved to {value}% of the pot</source>
        <translation>已求解至可剝削度為底池的 {value}%</translation>
    </message>
    <message>
        <source>Settings changed since this spot was solved; they apply to the next solve.</source>
        <translation>此局面求解後設定已變更，將用於下一次求解。</translation>
    </message>
    <message>
        <source>Straight flush</source>
        <translation>同花順</translation>
    </message>
    <message>
        <source>Quads</source>
        <translation>四條</translation>
    </message>
    <message>
        <source>Full house</source>
        <translation>葫蘆</translation>
    </message>
    <message>
        <source>Flush</source>
        <translation>同花</translation>
    </message>
    <message>
        <source>Straight</source>
        <translation>順子</translation>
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
        <translation>兩對</translation>
    </message>
    <message>
        <source>Overpair</source>
        <translation>超對</translation>
    </message>
    <message>
        <source>Top pair</source>
        <translation>頂對</translation>
    </message>
    <message>
        <source>Second pair</source>
        <translation>第二對</translation>
    </message>
    <message>
        <source>Third pair and lower</source>
        <translation>第三對及以下</translation>
    </message>
    <message>
        <source>Underpair</source>
        <translation>低對</translation>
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
        <translation>同花聽牌</translation>
    </message>
    <message>
        <source>Open-ended straight draw</source>
        <translation>兩頭順子聽牌</translation>
    </message>
    <message>
        <source>Gutshot</source>
        <translation>卡順聽牌</translation>
    </message>
    <message>
        <source>Backdoor flush draw</source>
        <translation>後門同花聽牌</translation>
    </message>
    <message>
        <source>Overcards</source>
        <translation>高張</translation>
    </message>
    <message>
        <source>Not solved</source>
        <translation>未求解</translation>
    </message>
    <message>
        <source>not enough memory for this solve: it needs {needs}, the machine has {available} available; use fewer bet sizes or narrower ranges</source>
        <translation>記憶體不足，無法求解：需要 {needs}，本機可用 {available}；請減少下注尺寸或縮小範圍</translation>
    </message>
    <message>
        <source>not enough memory for this solve: it needs {needs}, the machine has {available} available; compressed storage would need about {compressed}</source>
        <translation>記憶體不足，無法求解：需要 {needs}，本機可用 {available}；壓縮儲存約需 {compressed}</translation>
    </message>
    <message>
        <source>Whole range</source>
        <translation>整個範圍</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>Combos</source>
        <translation>組合數</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>佔比</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>策略分佈</translation>
    </message>
    <message>
        <source>{seat} to act</source>
        <translation>{seat} 行動</translation>
    </message>
    <message>
        <source>{seat} range</source>
        <translation>{seat} 範圍</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Save CSV</source>
        <translation>儲存 CSV</translation>
    </message>
    <message>
        <source>Range summary</source>
        <translation>範圍概覽</translation>
    </message>
    <message>
        <source>Hands</source>
        <translation>手牌</translation>
    </message>
    <message>
        <source>Copied to the clipboard</source>
        <translation>已複製到剪貼簿</translation>
    </message>
    <message>
        <source>Saved {path}</source>
        <translation>已儲存 {path}</translation>
    </message>
    <message>
        <source>The CSV file could not be saved</source>
        <translation>無法儲存 CSV 檔案</translation>
    </message>
    <message>
        <source>Equity chart</source>
        <translation>權益分佈圖</translation>
    </message>
    <message>
        <source>Some settings could not be read and are back to their defaults; the old settings file is kept as {path}</source>
        <translation>部分設定無法讀取，已恢復為預設值；原設定檔保留為 {path}</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>報告</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>組</translation>
    </message>
    <message>
        <source>Flops</source>
        <translation>翻牌</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>權重</translation>
    </message>
    <message>
        <source>Situation</source>
        <translation>局面</translation>
    </message>
    <message>
        <source>Choose folder…</source>
        <translation>選擇資料夾…</translation>
    </message>
    <message>
        <source>Texture groups</source>
        <translation>牌面分組</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>匯出 CSV</translation>
    </message>
    <message>
        <source>Reading the report…</source>
        <translation>正在讀取報告…</translation>
    </message>
    <message>
        <source>The report cannot be made: {}</source>
        <translation>無法產生報告：{}</translation>
    </message>
    <message>
        <source>{}: {} solved flops, standing for {} of {} flops; {} files left out</source>
        <translation>{}：已解 {} 個翻牌，代表 {} 個（共 {} 個）翻牌；{} 個檔案未納入</translation>
    </message>
    <message>
        <source>Pick a situation folder to see its report.</source>
        <translation>選擇一個局面資料夾以查看其報告。</translation>
    </message>
    <message>
        <source>Saved to {}</source>
        <translation>已儲存到 {}</translation>
    </message>
    <message>
        <source>Cannot save to {}: {}</source>
        <translation>無法儲存到 {}：{}</translation>
    </message>
    <message>
        <source>Export PNG</source>
        <translation>匯出 PNG</translation>
    </message>
    <message>
        <source>Cannot open the flop: the folder {} is not named as a situation of the flop cache, so its table and preflop line are unknown</source>
        <translation>無法開啟該翻牌：資料夾 {} 不是按翻牌快取的局面命名的，無法得知其牌桌與翻前行動線</translation>
    </message>
    <message>
        <source>Cannot open the flop: {} is not a flop's solution file</source>
        <translation>無法開啟該翻牌：{} 不是翻牌的解檔案</translation>
    </message>
    <message>
        <source>Cannot open the flop while ranges are being built on this tab</source>
        <translation>此分頁正在建構範圍，無法開啟翻牌</translation>
    </message>
    <message>
        <source>Cannot open the flop: {}</source>
        <translation>無法開啟該翻牌：{}</translation>
    </message>
    <message>
        <source>Cannot open the flop: the preflop line of {} cannot be played at this table</source>
        <translation>無法開啟該翻牌：{} 的翻前行動線無法在此牌桌上進行</translation>
    </message>
    <message>
        <source>Double-click a flop to open it on the analysis page</source>
        <translation>雙擊翻牌即可在分析頁開啟</translation>
    </message>
    <message>
        <source>OOP EQ</source>
        <translation>OOP 權益</translation>
    </message>
    <message>
        <source>OOP EV</source>
        <translation>OOP EV</translation>
    </message>
    <message>
        <source>OOP EQR</source>
        <translation>OOP 權益實現率</translation>
    </message>
    <message>
        <source>IP EQ</source>
        <translation>IP 權益</translation>
    </message>
    <message>
        <source>IP EV</source>
        <translation>IP EV</translation>
    </message>
    <message>
        <source>IP EQR</source>
        <translation>IP 權益實現率</translation>
    </message>
    <message>
        <source>After check {}</source>
        <translation>過牌後 {}</translation>
    </message>
    <message>
        <source>Root {}</source>
        <translation>首個決策 {}</translation>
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
        <translation>對子結構</translation>
    </message>
    <message>
        <source>Suits</source>
        <translation>花色</translation>
    </message>
    <message>
        <source>Connectedness</source>
        <translation>連接性</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>高牌等級</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>牌族</translation>
    </message>
    <message>
        <source>Open-ended draws</source>
        <translation>兩頭順聽牌數</translation>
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
        <translation>無對子</translation>
    </message>
    <message>
        <source>Paired</source>
        <translation>成對</translation>
    </message>
    <message>
        <source>Rainbow</source>
        <translation>彩虹面</translation>
    </message>
    <message>
        <source>Two-tone</source>
        <translation>雙色面</translation>
    </message>
    <message>
        <source>Monotone</source>
        <translation>單色面</translation>
    </message>
    <message>
        <source>Straight possible</source>
        <translation>可成順子</translation>
    </message>
    <message>
        <source>Open-ended</source>
        <translation>有兩頭順聽牌</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>不連接</translation>
    </message>
    <message>
        <source>ZeroStraight</source>
        <translation>無順子</translation>
    </message>
    <message>
        <source>OneStraight</source>
        <translation>1 種順子</translation>
    </message>
    <message>
        <source>TwoStraight</source>
        <translation>2 種順子</translation>
    </message>
    <message>
        <source>ThreeStraight</source>
        <translation>3 種順子</translation>
    </message>
    <message>
        <source>Cannot open the flop: the ranges it was solved with ({}) are missing</source>
        <translation>無法開啟該翻牌：求解時所用的範圍（{}）缺失</translation>
    </message>
    <message>
        <source>Flops of {}</source>
        <translation>{} 的翻牌</translation>
    </message>
    <message>
        <source>Click a group to list only its flops; click it again to list all</source>
        <translation>點擊分組只列出其翻牌；再次點擊列出全部</translation>
    </message>
    <message>
        <source>+{count} more</source>
        <translation>另外 {count} 個</translation>
    </message>
    <message>
        <source>This solution was loaded from a file and cannot take locks: solve the spot anew to lock it</source>
        <translation>此解來自已儲存的檔案，無法鎖定：請重新求解此局面後再鎖定</translation>
    </message>
    <message>
        <source>Wait for the solve to finish</source>
        <translation>請等待求解完成</translation>
    </message>
    <message>
        <source>Solve the spot first</source>
        <translation>請先求解此局面</translation>
    </message>
    <message>
        <source>Choose a node where a player acts</source>
        <translation>請選擇一名玩家行動的節點</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>根節點</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>節點</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>玩家</translation>
    </message>
    <message>
        <source>Root EV (BB) unlocked → locked: {figures}</source>
        <translation>根節點 EV（BB）未鎖定 → 鎖定後：{figures}</translation>
    </message>
    <message>
        <source>Lock {seat}&apos;s strategy at this node</source>
        <translation>鎖定 {seat} 在此節點的策略</translation>
    </message>
    <message>
        <source>Hands:</source>
        <translation>手牌：</translation>
    </message>
    <message>
        <source>Press classes on the grid to choose them</source>
        <translation>在網格上點擊手牌類別以選擇</translation>
    </message>
    <message>
        <source>Single hands: press a hand to leave it out of the lock</source>
        <translation>具體手牌：點擊某一手牌可將其排除在鎖定之外</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>鎖定</translation>
    </message>
    <message>
        <source>Locks</source>
        <translation>鎖定清單</translation>
    </message>
    <message>
        <source>Solve again</source>
        <translation>重新求解</translation>
    </message>
    <message>
        <source>Edit strategy</source>
        <translation>編輯策略</translation>
    </message>
    <message>
        <source>Change vs unlocked</source>
        <translation>與未鎖定相比的變化</translation>
    </message>
    <message>
        <source>Not in the unlocked solution&apos;s range here</source>
        <translation>未鎖定的解在此處的範圍中沒有該手牌</translation>
    </message>
    <message>
        <source>Unlocked → locked:</source>
        <translation>未鎖定 → 鎖定後：</translation>
    </message>
</context>
</TS>
