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
        <source>Use presoved flop:{}</source>
        <translation>使用預解翻牌：{}</translation>
    </message>
    <message>
        <source>No similar presoved flop,please create first</source>
        <translation>沒有相似的預解翻牌，請先建立</translation>
    </message>
    <message>
        <source>Select at least cards</source>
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
        <source>The page &quot;{}&quot; is not available in this version yet.</source>
        <translation>「{}」頁面在此版本中尚不可用。</translation>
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
        <translation>無法載入求解器庫 {}：{}</translation>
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
        <translation>IP 翻牌下注尺度</translation>
    </message>
    <message>
        <source>OOP Flop Bet Size</source>
        <translation>OOP 翻牌下注尺度</translation>
    </message>
    <message>
        <source>IP Flop Raise Size</source>
        <translation>IP 翻牌加注尺度</translation>
    </message>
    <message>
        <source>OOP Flop Raise Size</source>
        <translation>OOP 翻牌加注尺度</translation>
    </message>
    <message>
        <source>IP Turn Bet Size</source>
        <translation>IP 轉牌下注尺度</translation>
    </message>
    <message>
        <source>OOP Turn Bet Size</source>
        <translation>OOP 轉牌下注尺度</translation>
    </message>
    <message>
        <source>IP Turn Raise Size</source>
        <translation>IP 轉牌加注尺度</translation>
    </message>
    <message>
        <source>OOP Turn Raise Size</source>
        <translation>OOP 轉牌加注尺度</translation>
    </message>
    <message>
        <source>IP River Bet Size</source>
        <translation>IP 河牌下注尺度</translation>
    </message>
    <message>
        <source>OOP River Bet Size</source>
        <translation>OOP 河牌下注尺度</translation>
    </message>
    <message>
        <source>IP River Raise Size</source>
        <translation>IP 河牌加注尺度</translation>
    </message>
    <message>
        <source>OOP River Raise Size</source>
        <translation>OOP 河牌加注尺度</translation>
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
        <translation>最大人數</translation>
    </message>
    <message>
        <source>Match Type</source>
        <translation>比賽類型</translation>
    </message>
    <message>
        <source>Max BB</source>
        <translation>最大 BB</translation>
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
</context>
</TS>
