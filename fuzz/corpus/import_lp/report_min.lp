\ Tarnel: 3 variables, 2 constraints
Minimize
 obj: - 1 X1 + 2 X2 + 0.5 X3
Subject To
 C1: + 1 X1 + 1 X2 <= 4
 C2: + 1 X1 - 1 X3 = 1.5
Bounds
 X3 free
End
