# 200,000 string appends, each picking its piece with a slice and testing it
# with str.find.
COUNT = 200000


def main():
    letters = "abcdefghijklmnopqrstuvwxyz"
    s = ""
    vowels = 0
    for i in range(1, COUNT + 1):
        k = i % 26
        piece = letters[k:k + 1]
        if "aeiou".find(piece) >= 0:
            vowels += 1
        s = s + piece
    print(len(s))
    print(vowels)


main()
