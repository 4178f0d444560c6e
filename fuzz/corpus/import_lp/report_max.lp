Maximize
 obj: + 3 X1 + 5 X2
Subject To
 C1: + 1 X1 <= 4
 C2: + 2 X2 <= 12
 C3: + 3 X1 + 2 X2 <= 18
End
