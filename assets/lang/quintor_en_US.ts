<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Quintor</name>
    <message>
        <source>spade</source>
        <translation>spade</translation>
    </message>
    <message>
        <source>heart</source>
        <translation>heart</translation>
    </message>
    <message>
        <source>diamond</source>
        <translation>diamond</translation>
    </message>
    <message>
        <source>club</source>
        <translation>club</translation>
    </message>
    <message>
        <source>invalid range string</source>
        <translation>invalid range string</translation>
    </message>
    <message>
        <source>The range of {src_pos} in stage {stage} is empty</source>
        <translation>The range of {src_pos} in stage {stage} is empty</translation>
    </message>
    <message>
        <source>Allin</source>
        <translation>Allin</translation>
    </message>
    <message>
        <source>Raise</source>
        <translation>Raise</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Fold</source>
        <translation>Fold</translation>
    </message>
    <message>
        <source>User Define</source>
        <translation>User Define</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Bet</source>
        <translation>Bet</translation>
    </message>
    <message>
        <source>Failed to find range for bb on facing rfi from {}</source>
        <translation>Failed to find range for bb on facing rfi from {}</translation>
    </message>
    <message>
        <source>Failed to find range for {} on RFI </source>
        <translation>Failed to find range for {} on RFI </translation>
    </message>
    <message>
        <source>Cannot write to the folder {}: {}</source>
        <translation>Cannot write to the folder {}: {}</translation>
    </message>
    <message>
        <source>Another build of these flops is running in {}</source>
        <translation>Another build of these flops is running in {}</translation>
    </message>
    <message>
        <source>The build stopped: {}</source>
        <translation>The build stopped: {}</translation>
    </message>
    <message>
        <source>The spot is solved, but its solution could not be kept: {}</source>
        <translation>The spot is solved, but its solution could not be kept: {}</translation>
    </message>
    <message>
        <source>The solved spot is not kept: cannot write to the folder {}: {}</source>
        <translation>The solved spot is not kept: cannot write to the folder {}: {}</translation>
    </message>
    <message>
        <source>Solver only support head-up match</source>
        <translation>Solver only support head-up match</translation>
    </message>
    <message>
        <source>Solver failed: {}</source>
        <translation>Solver failed: {}</translation>
    </message>
    <message>
        <source>Failed to get range for {} on stage:{}</source>
        <translation>Failed to get range for {} on stage:{}</translation>
    </message>
    <message>
        <source>Hero</source>
        <translation>Hero</translation>
    </message>
    <message>
        <source>Waiting solver...</source>
        <translation>Waiting solver...</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dismiss</translation>
    </message>
    <message>
        <source>Use presolved flop:{}</source>
        <translation>Use presolved flop:{}</translation>
    </message>
    <message>
        <source>No similar presolved flop, please create first</source>
        <translation>No similar presolved flop, please create first</translation>
    </message>
    <message>
        <source>Select {} cards</source>
        <translation>Select {} cards</translation>
    </message>
    <message>
        <source>{} is already in play and cannot be picked</source>
        <translation>{} is already in play and cannot be picked</translation>
    </message>
    <message>
        <source>{} is typed twice</source>
        <translation>{} is typed twice</translation>
    </message>
    <message>
        <source>Enter Card Abbreviation Like JcQd</source>
        <translation>Enter Card Abbreviation Like JcQd</translation>
    </message>
    <message>
        <source>h Means heart suit, s means spade suit, d means diamond suit, c means club suit</source>
        <translation>h Means heart suit, s means spade suit, d means diamond suit, c means club suit</translation>
    </message>
    <message>
        <source>Clear All (C)</source>
        <translation>Clear All (C)</translation>
    </message>
    <message>
        <source>Flop Cards</source>
        <translation>Flop Cards</translation>
    </message>
    <message>
        <source>Turn Card</source>
        <translation>Turn Card</translation>
    </message>
    <message>
        <source>River Card</source>
        <translation>River Card</translation>
    </message>
    <message>
        <source>Set maximum cached files of flop solved</source>
        <translation>Set maximum cached files of flop solved</translation>
    </message>
    <message>
        <source>Set maximum thread number used by solver</source>
        <translation>Set maximum thread number used by solver</translation>
    </message>
    <message>
        <source>Start Pot Size</source>
        <translation>Start Pot Size</translation>
    </message>
    <message>
        <source>Effective Stack Size</source>
        <translation>Effective Stack Size</translation>
    </message>
    <message>
        <source>Rake Rate</source>
        <translation>Rake Rate</translation>
    </message>
    <message>
        <source>Rake Cap</source>
        <translation>Rake Cap</translation>
    </message>
    <message>
        <source>Target exploitability</source>
        <translation>Target exploitability</translation>
    </message>
    <message>
        <source>IP Flop Bet Size</source>
        <translation>IP Flop Bet Size</translation>
    </message>
    <message>
        <source>OOP Flop Bet Size</source>
        <translation>OOP Flop Bet Size</translation>
    </message>
    <message>
        <source>IP Flop Raise Size</source>
        <translation>IP Flop Raise Size</translation>
    </message>
    <message>
        <source>OOP Flop Raise Size</source>
        <translation>OOP Flop Raise Size</translation>
    </message>
    <message>
        <source>IP Turn Bet Size</source>
        <translation>IP Turn Bet Size</translation>
    </message>
    <message>
        <source>OOP Turn Bet Size</source>
        <translation>OOP Turn Bet Size</translation>
    </message>
    <message>
        <source>IP Turn Raise Size</source>
        <translation>IP Turn Raise Size</translation>
    </message>
    <message>
        <source>OOP Turn Raise Size</source>
        <translation>OOP Turn Raise Size</translation>
    </message>
    <message>
        <source>IP River Bet Size</source>
        <translation>IP River Bet Size</translation>
    </message>
    <message>
        <source>OOP River Bet Size</source>
        <translation>OOP River Bet Size</translation>
    </message>
    <message>
        <source>IP River Raise Size</source>
        <translation>IP River Raise Size</translation>
    </message>
    <message>
        <source>OOP River Raise Size</source>
        <translation>OOP River Raise Size</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Common</translation>
    </message>
    <message>
        <source>Solver</source>
        <translation>Solver</translation>
    </message>
    <message>
        <source>Enable Light Theme</source>
        <translation>Enable Light Theme</translation>
    </message>
    <message>
        <source>Remove full raise card on calling position range</source>
        <translation>Remove full raise card on calling position range</translation>
    </message>
    <message>
        <source>Pot and stack from the action line</source>
        <translation>Pot and stack from the action line</translation>
    </message>
    <message>
        <source>Pot {pot} BB · {behind} BB behind</source>
        <translation>Pot {pot} BB · {behind} BB behind</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Cache Size: {}</source>
        <translation>Cache Size: {}</translation>
    </message>
    <message>
        <source>Quintor</source>
        <translation>Quintor</translation>
    </message>
    <message>
        <source>Pre-solved flops</source>
        <translation>Pre-solved flops</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Main Menu</source>
        <translation>Main Menu</translation>
    </message>
    <message>
        <source>Open navigation menu</source>
        <translation>Open navigation menu</translation>
    </message>
    <message>
        <source>Switch between light and dark theme</source>
        <translation>Switch between light and dark theme</translation>
    </message>
    <message>
        <source>Show language menu</source>
        <translation>Show language menu</translation>
    </message>
    <message>
        <source>System Language</source>
        <translation>System Language</translation>
    </message>
    <message>
        <source>Language:  {}</source>
        <translation>Language:  {}</translation>
    </message>
    <message>
        <source>The solver library {} could not be loaded: {}</source>
        <translation>The solver library {} could not be loaded: {}</translation>
    </message>
    <message>
        <source>Presolved flops in {}</source>
        <translation>Presolved flops in {}</translation>
    </message>
    <message>
        <source>Single Raise Pot</source>
        <translation>Single Raise Pot</translation>
    </message>
    <message>
        <source>{} of {} flops</source>
        <translation>{} of {} flops</translation>
    </message>
    <message>
        <source>about {} left</source>
        <translation>about {} left</translation>
    </message>
    <message>
        <source>Success,total time: {}</source>
        <translation>Success,total time: {}</translation>
    </message>
    <message>
        <source>User Cancel</source>
        <translation>User Cancel</translation>
    </message>
    <message>
        <source>Waiting to build</source>
        <translation>Waiting to build</translation>
    </message>
    <message>
        <source>No</source>
        <comment>row number</comment>
        <translation>No</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Max Player</source>
        <translation>Max Player</translation>
    </message>
    <message>
        <source>Match Type</source>
        <translation>Match Type</translation>
    </message>
    <message>
        <source>Max BB</source>
        <translation>Max BB</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Preflop Stage</source>
        <translation>Preflop Stage</translation>
    </message>
    <message>
        <source>Flop Cards Count</source>
        <translation>Flop Cards Count</translation>
    </message>
    <message>
        <source>Build Status</source>
        <translation>Build Status</translation>
    </message>
    <message>
        <source>Match Setting</source>
        <translation>Match Setting</translation>
    </message>
    <message>
        <source>Head-up Selection</source>
        <translation>Head-up Selection</translation>
    </message>
    <message>
        <source>Preflop Stage Selection</source>
        <translation>Preflop Stage Selection</translation>
    </message>
    <message>
        <source>Flop Subset Selection</source>
        <translation>Flop Subset Selection</translation>
    </message>
    <message>
        <source>Building List</source>
        <translation>Building List</translation>
    </message>
    <message>
        <source>184 subsets</source>
        <translation>184 subsets</translation>
    </message>
    <message>
        <source>Full 1755 flops</source>
        <translation>Full 1755 flops</translation>
    </message>
    <message>
        <source>Select Root Directory</source>
        <translation>Select Root Directory</translation>
    </message>
    <message>
        <source>Build presolved flops</source>
        <translation>Build presolved flops</translation>
    </message>
    <message>
        <source>Flop Cache Directory</source>
        <translation>Flop Cache Directory</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Delete Cache</source>
        <translation>Delete Cache</translation>
    </message>
    <message>
        <source>Please select subset first</source>
        <translation>Please select subset first</translation>
    </message>
    <message>
        <source>Are you sure to delete this cache?</source>
        <translation>Are you sure to delete this cache?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>Strategy</source>
        <translation>Strategy</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Show action color based on random:{}</source>
        <translation>Show action color based on random:{}</translation>
    </message>
    <message>
        <source>Build Preflop Range</source>
        <translation>Build Preflop Range</translation>
    </message>
    <message>
        <source>{stage} Active Players: </source>
        <translation>{stage} Active Players: </translation>
    </message>
    <message>
        <source>Solving Flop</source>
        <translation>Solving Flop</translation>
    </message>
    <message>
        <source>The actual flop is solved, it can replace current approximate one</source>
        <translation>The actual flop is solved, it can replace current approximate one</translation>
    </message>
    <message>
        <source>RFI</source>
        <translation>RFI</translation>
    </message>
    <message>
        <source>FaceRFI</source>
        <translation>FaceRFI</translation>
    </message>
    <message>
        <source>Face3Bet</source>
        <translation>Face3Bet</translation>
    </message>
    <message>
        <source>Face4Bet</source>
        <translation>Face4Bet</translation>
    </message>
    <message>
        <source>Face5Bet</source>
        <translation>Face5Bet</translation>
    </message>
    <message>
        <source>FaceAllin</source>
        <translation>FaceAllin</translation>
    </message>
    <message>
        <source>FaceLimp</source>
        <translation>FaceLimp</translation>
    </message>
    <message>
        <source>Hero range raise first in (RFI)  at :  {}</source>
        <translation>Hero range raise first in (RFI)  at :  {}</translation>
    </message>
    <message>
        <source>Hero range {faceaction} From {vallian}  at {pos}</source>
        <translation>Hero range {faceaction} From {vallian}  at {pos}</translation>
    </message>
    <message>
        <source>Random Number:</source>
        <translation>Random Number:</translation>
    </message>
    <message>
        <source>3Bet Pot</source>
        <translation>3Bet Pot</translation>
    </message>
    <message>
        <source>BB vs UTG</source>
        <translation>BB vs UTG</translation>
    </message>
    <message>
        <source>BB vs Button</source>
        <translation>BB vs Button</translation>
    </message>
    <message>
        <source>Multiple Selection Mode</source>
        <translation>Multiple Selection Mode</translation>
    </message>
    <message>
        <source>Copy The Whole Range of {src_max}BB To</source>
        <translation>Copy The Whole Range of {src_max}BB To</translation>
    </message>
    <message>
        <source>Clear Current Ranges</source>
        <translation>Clear Current Ranges</translation>
    </message>
    <message>
        <source>Use Default Ranges</source>
        <translation>Use Default Ranges</translation>
    </message>
    <message>
        <source>Reset Selection</source>
        <translation>Reset Selection</translation>
    </message>
    <message>
        <source>Copy Range From</source>
        <translation>Copy Range From</translation>
    </message>
    <message>
        <source>Set Range</source>
        <translation>Set Range</translation>
    </message>
    <message>
        <source>Range like A2+,KTo+,K5s+,55-AA,22,43s:0.2</source>
        <translation>Range like A2+,KTo+,K5s+,55-AA,22,43s:0.2</translation>
    </message>
    <message>
        <source>Copy Current Hero Stage &apos;{}&apos; From</source>
        <translation>Copy Current Hero Stage &apos;{}&apos; From</translation>
    </message>
    <message>
        <source>Bet Size</source>
        <translation>Bet Size</translation>
    </message>
    <message>
        <source>Set tag: </source>
        <translation>Set tag: </translation>
    </message>
    <message>
        <source>Tight</source>
        <translation>Tight</translation>
    </message>
    <message>
        <source>Loose</source>
        <translation>Loose</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Please input range first</source>
        <translation>Please input range first</translation>
    </message>
    <message>
        <source>failed to load ranges from path:{}</source>
        <translation>failed to load ranges from path:{}</translation>
    </message>
    <message>
        <source>Save successfully</source>
        <translation>Save successfully</translation>
    </message>
    <message>
        <source>Failed to save</source>
        <translation>Failed to save</translation>
    </message>
    <message>
        <source>RaiseFold</source>
        <translation>RaiseFold</translation>
    </message>
    <message>
        <source>RaiseCallFold</source>
        <translation>RaiseCallFold</translation>
    </message>
    <message>
        <source>RaiseAllinCallFold</source>
        <translation>RaiseAllinCallFold</translation>
    </message>
    <message>
        <source>RaiseCall</source>
        <translation>RaiseCall</translation>
    </message>
    <message>
        <source>CallFold</source>
        <translation>CallFold</translation>
    </message>
    <message>
        <source>New hand</source>
        <translation>New hand</translation>
    </message>
    <message>
        <source>Preflop</source>
        <translation>Preflop</translation>
    </message>
    <message>
        <source>Flop</source>
        <translation>Flop</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>Turn</translation>
    </message>
    <message>
        <source>River</source>
        <translation>River</translation>
    </message>
    <message>
        <source>Flop Active Players: </source>
        <translation>Flop Active Players: </translation>
    </message>
    <message>
        <source>Turn Active Players: </source>
        <translation>Turn Active Players: </translation>
    </message>
    <message>
        <source>River Active Players: </source>
        <translation>River Active Players: </translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Cash</source>
        <translation>Cash</translation>
    </message>
    <message>
        <source>{match} {players}Max {bb}BB No.{no}</source>
        <translation>{match} {players}Max {bb}BB No.{no}</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>Reset to Default</translation>
    </message>
    <message>
        <source>Cache Size</source>
        <translation>Cache Size</translation>
    </message>
    <message>
        <source>Copy successfully</source>
        <translation>Copy successfully</translation>
    </message>
    <message>
        <source>Please select a range to copy</source>
        <translation>Please select a range to copy</translation>
    </message>
    <message>
        <source>Please select one next destination maxbb first</source>
        <translation>Please select one next destination maxbb first</translation>
    </message>
    <message>
        <source>Exception: </source>
        <translation>Exception: </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>{} names no card: type a rank and a suit, like Jc</source>
        <translation>{} names no card: type a rank and a suit, like Jc</translation>
    </message>
    <message>
        <source>{} Max</source>
        <translation>{} Max</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>The solver plays heads-up spots: more than two players reached this flop.</source>
        <translation>The solver plays heads-up spots: more than two players reached this flop.</translation>
    </message>
    <message>
        <source>Building the game…</source>
        <translation>Building the game…</translation>
    </message>
    <message>
        <source>Iteration {iterations}</source>
        <translation>Iteration {iterations}</translation>
    </message>
    <message>
        <source>Exploitability not measured yet</source>
        <translation>Exploitability not measured yet</translation>
    </message>
    <message>
        <source>Exploitability {value}% of the pot · target {target}%</source>
        <translation>Exploitability {value}% of the pot · target {target}%</translation>
    </message>
    <message>
        <source>time left unknown</source>
        <translation>time left unknown</translation>
    </message>
    <message>
        <source>about {left} left</source>
        <translation>about {left} left</translation>
    </message>
    <message>
        <source>{elapsed} elapsed</source>
        <translation>{elapsed} elapsed</translation>
    </message>
    <message>
        <source>Memory {memory}</source>
        <translation>Memory {memory}</translation>
    </message>
    <message>
        <source>Stopped at {value}% of the pot · target {target}%</source>
        <translation>Stopped at {value}% of the pot · target {target}%</translation>
    </message>
    <message>
        <source>Stopped; exploitability not measured</source>
        <translation>Stopped; exploitability not measured</translation>
    </message>
    <message>
        <source>Solved to {value}% of the pot</source>
        <translation>Solved to {value}% of the pot</translation>
    </message>
    <message>
        <source>Settings changed since this spot was solved; they apply to the next solve.</source>
        <translation>Settings changed since this spot was solved; they apply to the next solve.</translation>
    </message>
    <message>
        <source>Straight flush</source>
        <translation>Straight flush</translation>
    </message>
    <message>
        <source>Quads</source>
        <translation>Quads</translation>
    </message>
    <message>
        <source>Full house</source>
        <translation>Full house</translation>
    </message>
    <message>
        <source>Flush</source>
        <translation>Flush</translation>
    </message>
    <message>
        <source>Straight</source>
        <translation>Straight</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Trips</source>
        <translation>Trips</translation>
    </message>
    <message>
        <source>Two pair</source>
        <translation>Two pair</translation>
    </message>
    <message>
        <source>Overpair</source>
        <translation>Overpair</translation>
    </message>
    <message>
        <source>Top pair</source>
        <translation>Top pair</translation>
    </message>
    <message>
        <source>Second pair</source>
        <translation>Second pair</translation>
    </message>
    <message>
        <source>Third pair and lower</source>
        <translation>Third pair and lower</translation>
    </message>
    <message>
        <source>Underpair</source>
        <translation>Underpair</translation>
    </message>
    <message>
        <source>Ace high</source>
        <translation>Ace high</translation>
    </message>
    <message>
        <source>No made hand</source>
        <translation>No made hand</translation>
    </message>
    <message>
        <source>Flush draw</source>
        <translation>Flush draw</translation>
    </message>
    <message>
        <source>Open-ended straight draw</source>
        <translation>Open-ended straight draw</translation>
    </message>
    <message>
        <source>Gutshot</source>
        <translation>Gutshot</translation>
    </message>
    <message>
        <source>Backdoor flush draw</source>
        <translation>Backdoor flush draw</translation>
    </message>
    <message>
        <source>Overcards</source>
        <translation>Overcards</translation>
    </message>
    <message>
        <source>Not solved</source>
        <translation>Not solved</translation>
    </message>
    <message>
        <source>not enough memory for this solve: it needs {needs}, the machine has {available} available; use fewer bet sizes or narrower ranges</source>
        <translation>not enough memory for this solve: it needs {needs}, the machine has {available} available; use fewer bet sizes or narrower ranges</translation>
    </message>
    <message>
        <source>not enough memory for this solve: it needs {needs}, the machine has {available} available; compressed storage would need about {compressed}</source>
        <translation>not enough memory for this solve: it needs {needs}, the machine has {available} available; compressed storage would need about {compressed}</translation>
    </message>
    <message>
        <source>Whole range</source>
        <translation>Whole range</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Combos</source>
        <translation>Combos</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>{seat} to act</source>
        <translation>{seat} to act</translation>
    </message>
    <message>
        <source>{seat} range</source>
        <translation>{seat} range</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Save CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>Range summary</source>
        <translation>Range summary</translation>
    </message>
    <message>
        <source>Hands</source>
        <translation>Hands</translation>
    </message>
    <message>
        <source>Copied to the clipboard</source>
        <translation>Copied to the clipboard</translation>
    </message>
    <message>
        <source>Saved {path}</source>
        <translation>Saved {path}</translation>
    </message>
    <message>
        <source>The CSV file could not be saved</source>
        <translation>The CSV file could not be saved</translation>
    </message>
    <message>
        <source>Equity chart</source>
        <translation>Equity chart</translation>
    </message>
    <message>
        <source>Some settings could not be read and are back to their defaults; the old settings file is kept as {path}</source>
        <translation>Some settings could not be read and are back to their defaults; the old settings file is kept as {path}</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Flops</source>
        <translation>Flops</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Situation</source>
        <translation>Situation</translation>
    </message>
    <message>
        <source>Choose folder…</source>
        <translation>Choose folder…</translation>
    </message>
    <message>
        <source>Texture groups</source>
        <translation>Texture groups</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>Reading the report…</source>
        <translation>Reading the report…</translation>
    </message>
    <message>
        <source>The report cannot be made: {}</source>
        <translation>The report cannot be made: {}</translation>
    </message>
    <message>
        <source>{}: {} solved flops, standing for {} of {} flops; {} files left out</source>
        <translation>{}: {} solved flops, standing for {} of {} flops; {} files left out</translation>
    </message>
    <message>
        <source>Pick a situation folder to see its report.</source>
        <translation>Pick a situation folder to see its report.</translation>
    </message>
    <message>
        <source>Saved to {}</source>
        <translation>Saved to {}</translation>
    </message>
    <message>
        <source>Cannot save to {}: {}</source>
        <translation>Cannot save to {}: {}</translation>
    </message>
    <message>
        <source>Export PNG</source>
        <translation>Export PNG</translation>
    </message>
    <message>
        <source>Cannot open the flop: the folder {} is not named as a situation of the flop cache, so its table and preflop line are unknown</source>
        <translation>Cannot open the flop: the folder {} is not named as a situation of the flop cache, so its table and preflop line are unknown</translation>
    </message>
    <message>
        <source>Cannot open the flop: {} is not a flop's solution file</source>
        <translation>Cannot open the flop: {} is not a flop's solution file</translation>
    </message>
    <message>
        <source>Cannot open the flop while ranges are being built on this tab</source>
        <translation>Cannot open the flop while ranges are being built on this tab</translation>
    </message>
    <message>
        <source>Cannot open the flop: {}</source>
        <translation>Cannot open the flop: {}</translation>
    </message>
    <message>
        <source>Cannot open the flop: the preflop line of {} cannot be played at this table</source>
        <translation>Cannot open the flop: the preflop line of {} cannot be played at this table</translation>
    </message>
    <message>
        <source>Double-click a flop to open it on the analysis page</source>
        <translation>Double-click a flop to open it on the analysis page</translation>
    </message>
    <message>
        <source>OOP EQ</source>
        <translation>OOP EQ</translation>
    </message>
    <message>
        <source>OOP EV</source>
        <translation>OOP EV</translation>
    </message>
    <message>
        <source>OOP EQR</source>
        <translation>OOP EQR</translation>
    </message>
    <message>
        <source>IP EQ</source>
        <translation>IP EQ</translation>
    </message>
    <message>
        <source>IP EV</source>
        <translation>IP EV</translation>
    </message>
    <message>
        <source>IP EQR</source>
        <translation>IP EQR</translation>
    </message>
    <message>
        <source>After check {}</source>
        <translation>After check {}</translation>
    </message>
    <message>
        <source>Root {}</source>
        <translation>Root {}</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>High card</source>
        <translation>High card</translation>
    </message>
    <message>
        <source>Pairing</source>
        <translation>Pairing</translation>
    </message>
    <message>
        <source>Suits</source>
        <translation>Suits</translation>
    </message>
    <message>
        <source>Connectedness</source>
        <translation>Connectedness</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>Open-ended draws</source>
        <translation>Open-ended draws</translation>
    </message>
    <message>
        <source>All flops</source>
        <translation>All flops</translation>
    </message>
    <message>
        <source>9 and lower</source>
        <translation>9 and lower</translation>
    </message>
    <message>
        <source>Unpaired</source>
        <translation>Unpaired</translation>
    </message>
    <message>
        <source>Paired</source>
        <translation>Paired</translation>
    </message>
    <message>
        <source>Rainbow</source>
        <translation>Rainbow</translation>
    </message>
    <message>
        <source>Two-tone</source>
        <translation>Two-tone</translation>
    </message>
    <message>
        <source>Monotone</source>
        <translation>Monotone</translation>
    </message>
    <message>
        <source>Straight possible</source>
        <translation>Straight possible</translation>
    </message>
    <message>
        <source>Open-ended</source>
        <translation>Open-ended</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>ZeroStraight</source>
        <translation>ZeroStraight</translation>
    </message>
    <message>
        <source>OneStraight</source>
        <translation>OneStraight</translation>
    </message>
    <message>
        <source>TwoStraight</source>
        <translation>TwoStraight</translation>
    </message>
    <message>
        <source>ThreeStraight</source>
        <translation>ThreeStraight</translation>
    </message>
    <message>
        <source>Cannot open the flop: the ranges it was solved with ({}) are missing</source>
        <translation>Cannot open the flop: the ranges it was solved with ({}) are missing</translation>
    </message>
    <message>
        <source>Flops of {}</source>
        <translation>Flops of {}</translation>
    </message>
    <message>
        <source>Click a group to list only its flops; click it again to list all</source>
        <translation>Click a group to list only its flops; click it again to list all</translation>
    </message>
    <message>
        <source>+{count} more</source>
        <translation>+{count} more</translation>
    </message>
    <message>
        <source>This solution was loaded from a file and cannot take locks: solve the spot anew to lock it</source>
        <translation>This solution was loaded from a file and cannot take locks: solve the spot anew to lock it</translation>
    </message>
    <message>
        <source>Wait for the solve to finish</source>
        <translation>Wait for the solve to finish</translation>
    </message>
    <message>
        <source>Solve the spot first</source>
        <translation>Solve the spot first</translation>
    </message>
    <message>
        <source>Choose a node where a player acts</source>
        <translation>Choose a node where a player acts</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>Root</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Root EV (BB) unlocked → locked: {figures}</source>
        <translation>Root EV (BB) unlocked → locked: {figures}</translation>
    </message>
    <message>
        <source>Lock {seat}&apos;s strategy at this node</source>
        <translation>Lock {seat}&apos;s strategy at this node</translation>
    </message>
    <message>
        <source>Hands:</source>
        <translation>Hands:</translation>
    </message>
    <message>
        <source>Press classes on the grid to choose them</source>
        <translation>Press classes on the grid to choose them</translation>
    </message>
    <message>
        <source>Single hands: press a hand to leave it out of the lock</source>
        <translation>Single hands: press a hand to leave it out of the lock</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Locks</source>
        <translation>Locks</translation>
    </message>
    <message>
        <source>Solve again</source>
        <translation>Solve again</translation>
    </message>
    <message>
        <source>Edit strategy</source>
        <translation>Edit strategy</translation>
    </message>
    <message>
        <source>Change vs unlocked</source>
        <translation>Change vs unlocked</translation>
    </message>
    <message>
        <source>Not in the unlocked solution&apos;s range here</source>
        <translation>Not in the unlocked solution&apos;s range here</translation>
    </message>
    <message>
        <source>Unlocked → locked:</source>
        <translation>Unlocked → locked:</translation>
    </message>
</context>
</TS>
