minimize
 cost: 2 b + 3 a
subject to
 r1: a + b >= 4
 r2: a - b <= 1.5
 c: -a = -1
bounds
 a >= 2
 b <= 5
 -1 <= z <= 4
 w = 3
 v free
general
 q
end
